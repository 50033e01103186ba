// The real programs measure generated signals of known level as ffmpeg's ebur128 filter does.
#include "GainProgramHarness.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace gaintest;

namespace {

// One row of the level comparison. `name` becomes the last part of the test's name, so it has to
// be unique in the table and hold just letters, digits and underscores. `encode` is appended after
// the input arguments, which makes ffmpeg read it as output options.
struct MeasureCase {
    const char* name;
    const char* program;
    const char* file;
    std::vector<std::string> encode;
};

// GoogleTest finds this overload through the parameter's namespace and prints the short name
// instead of the raw bytes of the struct.
void PrintTo(const MeasureCase& c, std::ostream* os) {
    *os << c.name;
}

class Measurement : public testing::TestWithParam<MeasureCase> {};

// Both sides measure the same generated file: ffmpeg gives the reference and the program's
// reported change is turned back into a level. An encoder's effect on loudness therefore cancels
// out.
TEST_P(Measurement, AgreesWithFfmpegsEbur128Filter) {
    const MeasureCase& c = GetParam();
    std::vector<std::string> args = musicLikeInput(4.0, -6.0);
    args.insert(args.end(), c.encode.begin(), c.encode.end());
    const std::string file = fixtures::generate(c.file, args);
    ASSERT_FALSE(file.empty());
    // On this scale 89 dB stands for -18 LUFS, so the offset is 89 + 18 = 107. A file at -20 LUFS
    // has the reference 87, and the program should then report a change of +2.
    const double reference = ffmpegIntegratedLufs(file) + 107.0;
    // A missing ffmpeg reading comes back as NaN; stopping here shows that the reference failed,
    // not the program under test.
    ASSERT_TRUE(std::isfinite(reference));
    EXPECT_NEAR(analysedLevel(c.program, file), reference, 0.1);
}

// WAV rows go to WavGainApp and the compressed formats to aacgain. The 5.1 row gives the channels
// different levels to exercise channel weighting: c3 is the LFE channel, which the loudness
// standard leaves out, and at 0.8 of c1 it would shift the result if it were counted.
INSTANTIATE_TEST_SUITE_P(
    Formats, Measurement,
    testing::Values(
        MeasureCase{"wav_s16", "WavGainApp", "gain-music-s16.wav", {"-c:a", "pcm_s16le"}},
        MeasureCase{"wav_f32", "WavGainApp", "gain-music-f32.wav", {"-c:a", "pcm_f32le"}},
        MeasureCase{"wav_mono", "WavGainApp", "gain-music-mono.wav", {"-ac", "1"}},
        MeasureCase{"wav_5_1",
                    "WavGainApp",
                    "gain-music-51.wav",
                    {"-af", "pan=5.1|c0=c0|c1=c1|c2=0.5*c0|c3=0.8*c1|c4=0.4*c0|c5=0.3*c1"}},
        MeasureCase{"flac", "aacgain", "gain-music.flac", {"-c:a", "flac"}},
        MeasureCase{"mp3", "aacgain", "gain-music.mp3", {"-c:a", "libmp3lame", "-b:a", "192k"}},
        MeasureCase{"aac", "aacgain", "gain-music.m4a", {"-c:a", "aac", "-b:a", "160k"}}),
    [](const testing::TestParamInfo<MeasureCase>& info) { return info.param.name; });

TEST(GainReport, LabelsComeFirstOnTheProgramsStream) {
    // The name and arguments match the wav_s16 row above. Change both together, or one fixture
    // name would stand for two different signals.
    const std::string wav = fixtures::generate("gain-music-s16.wav", [] {
        std::vector<std::string> a = musicLikeInput(4.0, -6.0);
        a.insert(a.end(), {"-c:a", "pcm_s16le"});
        return a;
    }());
    const ProgramOutput wavOut = runGain("WavGainApp", {"-n", "-g", "0.000000", wav});
    EXPECT_EQ(wavOut.exitCode, 0);
    EXPECT_TRUE(wavOut.standardOutput.empty());
    // rfind with position 0 can match at the very start alone, so this is a starts-with check. The
    // later searches begin with a newline to prove that those labels open a line of their own.
    EXPECT_EQ(wavOut.standardError.rfind("Recommended gain change: ", 0), 0u);
    EXPECT_NE(wavOut.standardError.find("\nsllScaleValue: "), std::string::npos);
    EXPECT_NE(wavOut.standardError.find("\nsllPeakValue: "), std::string::npos);

    // The streams are swapped compared with WavGainApp: aacgain reports on standard output and has
    // to leave standard error empty.
    const ProgramOutput aacOut = runGain("aacgain", {"-d", "0.000000", wav});
    EXPECT_EQ(aacOut.exitCode, 0);
    EXPECT_TRUE(aacOut.standardError.empty());
    EXPECT_EQ(aacOut.standardOutput.rfind("Recommended \"Track\" dB change: ", 0), 0u);
    EXPECT_NE(aacOut.standardOutput.find("\nRecommended \"Track\" mp3 gain change: "),
              std::string::npos);
    EXPECT_NE(aacOut.standardOutput.find("\nMax PCM sample at current gain: "), std::string::npos);
    // The two programs agree, and the target offset moves the change one for one.
    const ProgramOutput raised = runGain("aacgain", {"-d", "3.500000", wav});
    // labelValue takes the first "change:", which is the dB line and not the mp3 gain line after
    // it. With the target raised by 3.5, a change of -4.0 has to become -0.5; the tolerance covers
    // the rounding of printed numbers.
    EXPECT_NEAR(labelValue(raised.report, "change:"), labelValue(aacOut.report, "change:") + 3.5,
                1e-5);
    EXPECT_NEAR(labelValue(wavOut.report, "change:"), labelValue(aacOut.report, "change:"), 1e-5);
}

// A decoder complaint about a damaged frame is logged on standard error, which is the WAV
// program's report stream: the labels must still come first.
TEST(GainReport, DecoderMessagesDoNotPrecedeTheWavLabels) {
    const std::string mp3 = fixtures::generate(
        "gain-damaged-source.mp3", {"-f", "lavfi", "-i", "sine=frequency=440:duration=3", "-c:a",
                                    "libmp3lame", "-b:a", "128k"});
    // The process id keeps test processes running at the same time from sharing the file. The copy
    // holds MP3 data under a .wav name and leaves the generated source undamaged.
    const std::filesystem::path damaged = std::filesystem::temp_directory_path() /
                                          ("qk-gain-damaged-" + std::to_string(getpid()) + ".wav");
    std::filesystem::copy_file(mp3, damaged, std::filesystem::copy_options::overwrite_existing);
    {
        // Opening for both reading and writing keeps the existing bytes, where output alone would
        // truncate the file. The enclosing block closes the stream, so the damage is on disk
        // before the program starts.
        std::fstream bytes(damaged, std::ios::in | std::ios::out | std::ios::binary);
        // Three seconds at 128 kbit/s take about 48000 bytes, so this offset lies well inside the
        // audio, with intact frames before and after it. The 400 bytes written are about the
        // length of one frame.
        bytes.seekp(20000);
        bytes << std::string(400, '\x55');
    }
    const ProgramOutput out = runGain("WavGainApp", {"-n", "-g", "0.000000", damaged.string()});
    std::filesystem::remove(damaged);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.standardError.rfind("Recommended gain change: ", 0), 0u) << out.standardError;
}

// Both programs tell a sound shorter than the 0.4 s measuring block from silence, with exit
// status 1 for both.
TEST(GainReport, AShortSoundIsTooShortToMeasureAndSilenceIsSilent) {
    // 0.2 s at 44100 Hz is 8820 samples, against the 17640 that 0.4 s needs. The AAC version stays
    // short too, even with the padding that its 1024-sample frames add.
    const std::vector<std::string> shortTone = {
        "-f", "lavfi", "-i", "sine=frequency=997:sample_rate=44100:duration=0.2", "-ac", "2"};
    std::vector<std::string> shortAac = shortTone;
    shortAac.insert(shortAac.end(), {"-c:a", "aac", "-b:a", "128k"});
    const std::string wav = fixtures::generate("gain-tone-0.2s.wav", shortTone);
    const std::string m4a = fixtures::generate("gain-tone-0.2s.m4a", shortAac);
    const std::string silence = fixtures::generate(
        "gain-silence.wav", {"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo", "-t", "2"});
    const std::string tooShort = "Not measured: too short to measure";
    const std::string silent = "Not measured: no audible audio to measure";
    // The file path is the last argument in each row, which lets the failure message name it with
    // `args.back()`.
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {"WavGainApp", {"-n", "-g", "0", wav}, tooShort},
        {"aacgain", {"-d", "0", wav}, tooShort},
        {"aacgain", {"-d", "0", m4a}, tooShort},
        {"WavGainApp", {"-n", "-g", "0", silence}, silent},
        {"aacgain", {"-d", "0", silence}, silent},
    };
    for (const Case& c : cases) {
        const ProgramOutput out = runGain(c.program, c.args);
        EXPECT_EQ(out.exitCode, 1) << c.program << " " << c.args.back();
        // `report` is already the right stream for each program, so one prefix check serves both.
        EXPECT_EQ(out.report.rfind(c.expected, 0), 0u) << c.program << ": " << out.report;
    }
}

TEST(GainReport, UnreadableInputGivesNoChangeLabel) {
    const std::string silence = fixtures::generate(
        "gain-silence.wav", {"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo", "-t", "2"});
    // Silence can be decoded but has no level to report, so it belongs with the files that cannot
    // be read: in each case a caller looking for "change:" must find nothing.
    for (const std::string& file : {fixtures::textFile(), fixtures::emptyFile(), silence,
                                    std::string("/nonexistent/x.mp3")}) {
        const ProgramOutput out = runGain("aacgain", {"-d", "0", file});
        EXPECT_EQ(out.exitCode, 1) << file;
        EXPECT_EQ(out.report.find("change:"), std::string::npos) << file;
    }
    // A command line that is refused ends with 2, which callers can tell from the 1 of a file that
    // gave no measurement.
    EXPECT_EQ(runGain("WavGainApp", {"-x", "/a.wav"}).exitCode, 2);
}

} // namespace
