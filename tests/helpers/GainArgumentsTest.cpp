/*
 * Checks the two steps that come before a gain change: turning a program's argument list into a
 * GainRequest, and turning a loudness measurement plus such a request into a GainPlan. The WAV and
 * AAC parsers spell their options differently but fill the same request type. No audio is touched;
 * the measurements are made up.
 */
#include "GainArguments.h"
#include "GainPlan.h"

#include <gtest/gtest.h>

using namespace gaincore;

namespace {

TEST(GainArguments, TheAdaptersVectors) {
    // For WAV files -y asks for the change and -n gives up clipping protection, so this vector
    // only analyses.
    GainRequest r = parseWavGainArguments({"-n", "-g", "3.500000", "/a.wav"});
    EXPECT_TRUE(r.valid);
    EXPECT_FALSE(r.apply);
    EXPECT_FALSE(r.preventClipping);
    EXPECT_DOUBLE_EQ(r.targetOffsetDb, 3.5);
    EXPECT_EQ(r.path, "/a.wav");

    r = parseWavGainArguments({"-g", "-2.000000", "-y", "/a.wav"});
    EXPECT_TRUE(r.valid && r.apply && r.preventClipping);
    EXPECT_DOUBLE_EQ(r.targetOffsetDb, -2.0);

    // Here -r asks for the change and -k for protection; -c alone brings none.
    r = parseAacGainArguments({"-c", "-r", "-d", "0.000000", "/b.mp3"});
    EXPECT_TRUE(r.valid && r.apply && !r.preventClipping);

    r = parseAacGainArguments({"-r", "-k", "-d", "1.000000", "/b.mp3"});
    EXPECT_TRUE(r.valid && r.apply && r.preventClipping);
    EXPECT_DOUBLE_EQ(r.targetOffsetDb, 1.0);

    r = parseAacGainArguments({"-d", "0", "/b.mp3"});
    EXPECT_TRUE(r.valid && !r.apply);
}

TEST(GainArguments, Refused) {
    // In order: no path, no number, no value, an unknown option, two paths, nothing at all, and a
    // number that is not finite.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-d", "0"},
                                               {"-d", "x1", "/b.mp3"},
                                               {"-d"},
                                               {"-q", "/b.mp3"},
                                               {"/a", "/b"},
                                               {},
                                               {"-d", "nan", "/b.mp3"}})
        EXPECT_FALSE(parseAacGainArguments(args).valid) << testing::PrintToString(args);
    // The WAV parser takes its offset with -g, not -d.
    EXPECT_FALSE(parseWavGainArguments({"-d", "0", "/a.wav"}).valid);
}

TEST(GainPlan, AvoidingClippingCapsTheGainBelowFullScale) {
    LoudnessMeasurement loud;
    loud.integratedLufs = -12.0; // 95 dB on the 89 dB scale
    loud.samplePeak = 0.5;       // 6 dB of headroom
    GainRequest request;
    // 89 + 16 = 105 dB wanted, 105 - 95 = 10 dB to add.
    request.targetOffsetDb = 16.0; // asks for +10 dB
    GainPlan free = planGain(loud, request);
    EXPECT_NEAR(free.changeDb, 10.0, 1e-9);
    EXPECT_NEAR(free.appliedDb, 10.0, 1e-9);
    EXPECT_EQ(free.appliedMp3Steps, 7); // 10 / 1.505, rounded
    request.preventClipping = true;
    GainPlan capped = planGain(loud, request);
    // A peak of 0.5 reaches full scale at 20 * log10(2) = 6.0206 dB.
    EXPECT_LT(capped.appliedDb, 6.0206);
    EXPECT_GT(capped.appliedDb, 6.0);
    EXPECT_EQ(capped.appliedMp3Steps, 3);     // 4 steps would be 6.02 dB, just over
    EXPECT_NEAR(capped.changeDb, 10.0, 1e-9); // the report still tells the full change
}

} // namespace
