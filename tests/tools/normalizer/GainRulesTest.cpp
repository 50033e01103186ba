/*
 * Checks the rules behind the adapter without starting a program: which program a path selects,
 * the arguments it gets, the record made from its output and the target used for a change. Most
 * rules are plain functions tried with tables of named cases. The record from analysisFromOutput
 * is what changeTarget later takes as the last analysis, so its volume and clipping flag link the
 * two tables.
 */
#include "GainRules.h"

#include "CommaDecimalLocale.h"

#include <gtest/gtest.h>

using namespace normalizer;

namespace {

// The test is on the text after the last dot of the file name. A file named just "wav" has no
// extension, and a dot in a folder name does not count.
TEST(GainRules, ProgramFollowsTheExactLowerCaseExtension) {
    EXPECT_EQ(programForFile("/a/song.wav"), GainProgram::Wav);
    EXPECT_EQ(programForFile("/a/song.WAV"), GainProgram::AacMp3);
    EXPECT_EQ(programForFile("/a/song.wave"), GainProgram::AacMp3);
    EXPECT_EQ(programForFile("/a/song.mp3"), GainProgram::AacMp3);
    EXPECT_EQ(programForFile("/a/wav"), GainProgram::AacMp3);
    EXPECT_EQ(programForFile("/a.wav/song.m4a"), GainProgram::AacMp3);
}

TEST(GainRules, GainArgumentIsTheOffsetFromEightyNineWithSixDecimals) {
    EXPECT_EQ(gainArgument(89.0), "0.000000");
    EXPECT_EQ(gainArgument(92.5), "3.500000");
    EXPECT_EQ(gainArgument(80.0), "-9.000000");
    // 0.1234567 is rounded to six decimals, not cut off, which would give 0.123456.
    EXPECT_EQ(gainArgument(89.1234567), "0.123457");
}

// Avoiding clipping drops -n for the wav program and replaces -c with -k for the other one. The
// file comes last in all six vectors, and the wav program needs -y just before it to change the
// file.
TEST(GainRules, SixArgumentVectors) {
    const QString f = "/t/x";
    EXPECT_EQ(analysisArguments(GainProgram::Wav, 92.5, f),
              QStringList({"-n", "-g", "3.500000", f}));
    EXPECT_EQ(analysisArguments(GainProgram::AacMp3, 92.5, f), QStringList({"-d", "3.500000", f}));
    EXPECT_EQ(changeArguments(GainProgram::Wav, 89, false, f),
              QStringList({"-n", "-g", "0.000000", "-y", f}));
    EXPECT_EQ(changeArguments(GainProgram::Wav, 89, true, f),
              QStringList({"-g", "0.000000", "-y", f}));
    EXPECT_EQ(changeArguments(GainProgram::AacMp3, 89, false, f),
              QStringList({"-c", "-r", "-d", "0.000000", f}));
    EXPECT_EQ(changeArguments(GainProgram::AacMp3, 89, true, f),
              QStringList({"-r", "-k", "-d", "0.000000", f}));
}

// One program output and the record expected from it. The volume is the target minus the
// recommended change, and the gain is the target minus that volume.
struct AnalysisCase {
    const char* name;
    GainProgram program;
    double target;
    const char* output;
    double originalVolume;
    double trackGain;
    bool clipping;
};

void PrintTo(const AnalysisCase& c, std::ostream* os) {
    *os << c.name;
}

class AnalysisRules : public testing::TestWithParam<AnalysisCase> {};

TEST_P(AnalysisRules, RecordFromOutput) {
    const AnalysisCase& c = GetParam();
    const _AnalyzedData data = analysisFromOutput(c.program, c.target, c.output);
    EXPECT_NEAR(data.originalVolume, c.originalVolume, 1e-9);
    EXPECT_NEAR(data.trackGain, c.trackGain, 1e-9);
    EXPECT_EQ(data.clipping, c.clipping);
}

// For AacMp3, a raise of 6 dB about doubles the sample 20000 to 40000, past 32767, while exactly
// 32767 is still allowed. For Wav, the scale clips from 32767 / (peak + 1) on: 1.2 is above 32767
// / 30001, about 1.09. With a peak of 16383 the limit is about 1.99998, but integer division would
// cut it to 1 and wrongly flag a scale of 1.0. Without a change label the volume is -1, so the
// gain is 90 for a target of 89 and 96 for 95.
INSTANTIATE_TEST_SUITE_P(
    Table, AnalysisRules,
    testing::Values(
        AnalysisCase{"aac_first_change_counts", GainProgram::AacMp3, 89,
                     "Recommended \"Track\" dB change: -2.140000\n"
                     "Recommended \"Track\" mp3 gain change: -1\n"
                     "Max PCM sample at current gain: 1000\n",
                     91.14, -2.14, false},
        AnalysisCase{"aac_clips_above_full_scale", GainProgram::AacMp3, 89,
                     "Recommended \"Track\" dB change: 6\n"
                     "Recommended \"Track\" mp3 gain change: 4\n"
                     "Max PCM sample at current gain: 20000\n",
                     83, 6, true},
        AnalysisCase{"aac_full_scale_exactly_does_not_clip", GainProgram::AacMp3, 89,
                     "Recommended \"Track\" dB change: 0\n"
                     "Recommended \"Track\" mp3 gain change: 0\n"
                     "Max PCM sample at current gain: 32767\n",
                     89, 0, false},
        AnalysisCase{"no_change_label", GainProgram::AacMp3, 89, "garbage\n", -1.0, 90.0, false},
        AnalysisCase{"wav_no_change_label", GainProgram::Wav, 95, "", -1.0, 96.0, false},
        AnalysisCase{"wav_loud_both_ways_clips_without_figures", GainProgram::Wav, 99,
                     "Recommended gain change: -1 dB\n", 100, -1, true},
        AnalysisCase{"wav_scale_over_peak_clips", GainProgram::Wav, 89,
                     "Recommended gain change: 1.58 dB\nsllScaleValue: 1.2\n"
                     "sllPeakValue: 30000\n",
                     87.42, 1.58, true},
        AnalysisCase{"wav_compared_in_floating_point", GainProgram::Wav, 89,
                     "Recommended gain change: 0 dB\nsllScaleValue: 1.0\nsllPeakValue: 16383\n", 89,
                     0, false},
        // The peak missing used to divide by zero; there is nothing to clip then.
        AnalysisCase{"wav_missing_peak_is_no_clipping", GainProgram::Wav, 89,
                     "Recommended gain change: 3 dB\nsllScaleValue: 5.0\n", 86, 3, false},
        AnalysisCase{"wav_missing_scale_and_peak", GainProgram::Wav, 89,
                     "Recommended gain change: 3 dB\n", 86, 3, false}),
    [](const testing::TestParamInfo<AnalysisCase>& info) { return info.param.name; });

// The inputs of the raise rule and the target it should return. Of the last record, the volume and
// the clipping flag vary between cases, while the gain stays 0.
struct RaiseCase {
    const char* name;
    GainProgram program;
    bool avoidClipping;
    double target;
    _AnalyzedData last;
    double expectedTarget;
};

void PrintTo(const RaiseCase& c, std::ostream* os) {
    *os << c.name;
}

class RaiseRule : public testing::TestWithParam<RaiseCase> {};

TEST_P(RaiseRule, TargetUsedForTheChange) {
    const RaiseCase& c = GetParam();
    EXPECT_DOUBLE_EQ(changeTarget(c.program, c.target, c.avoidClipping, c.last), c.expectedTarget);
}

// The target goes up by 1 when the program is AacMp3, clipping is to be avoided, the last analysis
// clipped and both volumes have the same whole part. 89.7 and 89.0 both cut to 89 and give 90,
// while 90.1 cuts to 90 and leaves 89. In the last case -0.5 and 0.4 both cut to 0, so the target
// becomes 0.5; rounding down would give -1 and 0 and no raise.
INSTANTIATE_TEST_SUITE_P(
    Table, RaiseRule,
    testing::Values(
        RaiseCase{
            "same_whole_db_and_clipping", GainProgram::AacMp3, true, 89.0, {89.7, 0, true}, 90.0},
        RaiseCase{"not_clipping", GainProgram::AacMp3, true, 89.0, {89.7, 0, false}, 89.0},
        RaiseCase{"other_whole_db", GainProgram::AacMp3, true, 89.0, {90.1, 0, true}, 89.0},
        RaiseCase{"avoid_clipping_off", GainProgram::AacMp3, false, 89.0, {89.7, 0, true}, 89.0},
        RaiseCase{"wav_program_never_raises", GainProgram::Wav, true, 89.0, {89.7, 0, true}, 89.0},
        RaiseCase{"truncation_toward_zero", GainProgram::AacMp3, true, -0.5, {0.4, 0, true}, 0.5}),
    [](const testing::TestParamInfo<RaiseCase>& info) { return info.param.name; });

} // namespace

namespace {

// Formatting that followed the locale would write 3,500000, and parsing would stop at the dot and
// read -2, giving 91 instead of 91.14.
TEST(GainRules, NumbersUseADotWhateverTheLocale) {
    fixtures::CommaDecimalLocale comma;
    // Such a locale has to be installed on the machine, so its absence skips the test instead of
    // failing it.
    if (!comma.active())
        GTEST_SKIP() << "no comma-decimal locale available";
    EXPECT_EQ(gainArgument(92.5), "3.500000");
    const _AnalyzedData data = analysisFromOutput(GainProgram::AacMp3, 89.0,
                                                  "Recommended \"Track\" dB change: -2.140000\n");
    EXPECT_NEAR(data.originalVolume, 91.14, 1e-9);
}

} // namespace
