// The real programs change files in place: the new level, the kept format, streams and tags,
// clipping protection, and an original that survives a killed change.
#include "GainProgramHarness.h"

#include "Fixtures.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace gaintest;

namespace {

// One MP3 gain step scales the samples by 2^(1/4), which is 20 * log10(2) / 4 = 1.50515 dB.
constexpr double kMp3StepDb = 1.50515;

// Appends the encoding options after the input options, the order ffmpeg needs for them to apply
// to the output. Tests that share a fixture name pass the same level, length and encoding, so the
// name stands for one content; a new recipe needs a new name.
std::string musicFixture(const std::string& name, double gainDb,
                         const std::vector<std::string>& encode, double seconds = 4.0) {
    std::vector<std::string> args = musicLikeInput(seconds, gainDb);
    args.insert(args.end(), encode.begin(), encode.end());
    return fixtures::generate(name, args);
}

// Sets an environment variable for the programs started during one test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        // The old value is copied into a string before setenv() runs, because the pointer from
        // getenv() may not survive a change of the environment.
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        setenv(name, value, 1);
    }
    // Puts the old value back or removes the variable, so the next test in this process starts
    // with the environment it would have had anyway.
    ~ScopedEnvironment() {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_old;
    // Needed beside m_old: a variable set to an empty text has to be restored, one that did not
    // exist has to be removed.
    bool m_had = false;
};

// Gives each test a folder of its own. Tests change a copy in there and leave the fixture as it
// was, so it can serve as the reference for size, hash, codec and bit rate.
class GainChange : public testing::Test {
protected:
    std::string folder() const { return m_folder.path(); }

    // Files left beside the changed one (there should be none).
    std::vector<std::string> leftovers(const std::string& keep) const {
        // The comparison is on path text, so `keep` has to be the path as copyInto() returned it.
        // Only file names are collected.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder.path()))
            if (entry.path().string() != keep)
                names.push_back(entry.path().filename().string());
        return names;
    }

private:
    fixtures::TempDir m_folder{"qk-gain"};
};

// One format to change and analyse again. `program` also decides the options, since WavGainApp and
// aacgain spell the same wish differently.
struct ChangeCase {
    const char* name;
    const char* program;
    const char* fixture;
    const char* copyName; // the extension decides the program the adapter would pick
    std::vector<std::string> encode;
    const char* codec; // the codec the changed file still has
    // Largest distance from the target in dB. Whole MP3 steps can miss it by half a step, so that
    // row allows 1.50515 / 2 + 0.05, about 0.80; the rows that can hit any level allow 0.3.
    double tolerance;
    const char* mp3gain; // QK_MP3GAIN for the run, nullptr for the built-in one
};

// Keeps gtest from dumping the struct's bytes; the row's name is enough to find it.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the plain fixture with a parameter, so that TEST_P bodies can use folder() and leftovers()
// like the TEST_F ones.
class ChangeToTarget : public GainChange, public testing::WithParamInterface<ChangeCase> {};

// Changes the file, then analyses it with the same offset and expects that nothing is left to
// change. The program's own analysis is the measure, and the probes at the end check that the
// format did not move.
TEST_P(ChangeToTarget, NewAnalysisFindsTheTarget) {
    const ChangeCase& c = GetParam();
    const std::string source = musicFixture(c.fixture, -12.0, c.encode);
    // An empty path means the fixture could not be made, and there would be nothing to copy.
    ASSERT_FALSE(source.empty());
    const std::string file = copyInto(source, folder(), c.copyName);
    // A pointer, so the variable is set only for rows that ask for it and yet stays set until the
    // end of the test, over all runs below.
    std::unique_ptr<ScopedEnvironment> mp3gain;
    if (c.mp3gain)
        mp3gain = std::make_unique<ScopedEnvironment>("QK_MP3GAIN", c.mp3gain);
    // The second round starts from the file the first one changed and has to raise it by 7 dB.
    // This shows that the offset counts from the fixed reference and not from the file's present
    // level.
    for (const double offset : {-4.0, 3.0}) { // 85 dB, then 92 dB on the same file
        const bool wav = std::string(c.program) == "WavGainApp";
        // Gives six decimals, such as "-4.000000".
        const std::string g = std::to_string(offset);
        const ProgramOutput change = wav ? runGain(c.program, {"-n", "-g", g, "-y", file})
                                         : runGain(c.program, {"-c", "-r", "-d", g, file});
        ASSERT_EQ(change.exitCode, 0) << change.standardOutput << change.standardError;
        // The same options without -y or -r, so the file is only measured and "change:" tells the
        // distance that remains.
        const ProgramOutput again =
            wav ? runGain(c.program, {"-n", "-g", g, file}) : runGain(c.program, {"-d", g, file});
        EXPECT_NEAR(labelValue(again.report, "change:"), 0.0, c.tolerance) << "offset " << g;
    }
    // The codec is compared with the row, the sample rate with the untouched source.
    EXPECT_EQ(fixtures::probeValue(file, "a:0", "stream=codec_name"), c.codec);
    EXPECT_EQ(fixtures::probeValue(file, "a:0", "stream=sample_rate"),
              fixtures::probeValue(source, "a:0", "stream=sample_rate"));
    // A finished change leaves no working copy behind.
    EXPECT_TRUE(leftovers(file).empty());
}

// Several rows start from the same source, for instance the three with gain-quiet-s16.wav. They do
// not disturb each other, because each test copies it into a folder of its own. The rows
// upper_case_wav and wave give WAV data to aacgain under other spellings of the extension.
INSTANTIATE_TEST_SUITE_P(Formats, ChangeToTarget,
                         testing::Values(ChangeCase{"wav_s16",
                                                    "WavGainApp",
                                                    "gain-quiet-s16.wav",
                                                    "a.wav",
                                                    {"-c:a", "pcm_s16le"},
                                                    "pcm_s16le",
                                                    0.3,
                                                    nullptr},
                                         ChangeCase{"wav_s24",
                                                    "WavGainApp",
                                                    "gain-quiet-s24.wav",
                                                    "a.wav",
                                                    {"-c:a", "pcm_s24le"},
                                                    "pcm_s24le",
                                                    0.3,
                                                    nullptr},
                                         ChangeCase{"wav_f32",
                                                    "WavGainApp",
                                                    "gain-quiet-f32.wav",
                                                    "a.wav",
                                                    {"-c:a", "pcm_f32le"},
                                                    "pcm_f32le",
                                                    0.3,
                                                    nullptr},
                                         ChangeCase{"upper_case_wav",
                                                    "aacgain",
                                                    "gain-quiet-s16.wav",
                                                    "b.WAV",
                                                    {"-c:a", "pcm_s16le"},
                                                    "pcm_s16le",
                                                    0.3,
                                                    nullptr},
                                         ChangeCase{"wave",
                                                    "aacgain",
                                                    "gain-quiet-s16.wav",
                                                    "c.wave",
                                                    {"-c:a", "pcm_s16le"},
                                                    "pcm_s16le",
                                                    0.3,
                                                    nullptr},
                                         ChangeCase{"aac",
                                                    "aacgain",
                                                    "gain-quiet.m4a",
                                                    "d.m4a",
                                                    {"-c:a", "aac", "-b:a", "160k"},
                                                    "aac",
                                                    0.3,
                                                    nullptr},
                                         ChangeCase{"adts",
                                                    "aacgain",
                                                    "gain-quiet.aac",
                                                    "e.aac",
                                                    {"-c:a", "aac", "-b:a", "128k"},
                                                    "aac",
                                                    0.3,
                                                    nullptr},
                                         ChangeCase{"mp3_lossless",
                                                    "aacgain",
                                                    "gain-quiet.mp3",
                                                    "f.mp3",
                                                    {"-c:a", "libmp3lame", "-b:a", "192k"},
                                                    "mp3",
                                                    kMp3StepDb / 2 + 0.05,
                                                    nullptr},
                                         ChangeCase{"mp3_reencoded",
                                                    "aacgain",
                                                    "gain-quiet.mp3",
                                                    "g.mp3",
                                                    {"-c:a", "libmp3lame", "-b:a", "192k"},
                                                    "mp3",
                                                    0.3,
                                                    ""},
                                         ChangeCase{"flac",
                                                    "aacgain",
                                                    "gain-quiet.flac",
                                                    "h.flac",
                                                    {"-c:a", "flac"},
                                                    "flac",
                                                    0.3,
                                                    nullptr}),
                         [](const testing::TestParamInfo<ChangeCase>& info) {
                             // The row's name becomes the end of the test's name, so it must be
                             // unique and hold only letters, digits and underscores.
                             return info.param.name;
                         });

// Gain steps are written into the existing frames, so nothing may grow, shrink or be encoded anew.
TEST_F(GainChange, LosslessMp3ChangeKeepsTheFramesAndBitRate) {
    const std::string source =
        musicFixture("gain-quiet.mp3", -12.0, {"-c:a", "libmp3lame", "-b:a", "192k"});
    const std::string file = copyInto(source, folder(), "song.mp3");
    const ProgramOutput out = runGain("aacgain", {"-c", "-r", "-d", "0.000000", file});
    ASSERT_EQ(out.exitCode, 0);
    EXPECT_NE(out.report.find("(lossless MP3 gain steps)"), std::string::npos) << out.report;
    EXPECT_EQ(fs::file_size(file), fs::file_size(source));
    // An equal size alone would also hold for a file nobody touched; the different hash shows that
    // the change took place.
    EXPECT_NE(sha256(file), sha256(source));
    EXPECT_EQ(fixtures::probeValue(file, "a:0", "stream=bit_rate"),
              fixtures::probeValue(source, "a:0", "stream=bit_rate"));
}

// AAC is encoded again to change its level, and the new stream should get about the rate of the
// old one and not an encoder's default.
TEST_F(GainChange, ReencodingKeepsTheSourceBitRate) {
    const std::string source =
        musicFixture("gain-quiet.m4a", -12.0, {"-c:a", "aac", "-b:a", "160k"});
    const std::string file = copyInto(source, folder(), "song.m4a");
    ASSERT_EQ(runGain("aacgain", {"-c", "-r", "-d", "0", file}).exitCode, 0);
    const double before = std::stod(fixtures::probeValue(source, "a:0", "stream=bit_rate"));
    const double after = std::stod(fixtures::probeValue(file, "a:0", "stream=bit_rate"));
    // The encoder does not hit its rate exactly, hence 15 percent: a source measured at 160000
    // bit/s may end between 136000 and 184000.
    EXPECT_NEAR(after, before, before * 0.15);
}

// One program whose clipping protection is tested. The file is appended to both argument lists at
// run time, because its path is known only then.
struct ClipCase {
    const char* name;
    const char* program;
    const char* fixture;
    std::vector<std::string> encode;
    std::vector<std::string> protectedChange; // without the file
    // Holds no option that applies a change, so the peak can be read before and after without
    // altering the file.
    std::vector<std::string> analysis;
    // The two programs report their peak under different labels.
    const char* peakLabel;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class AvoidClipping : public GainChange, public testing::WithParamInterface<ClipCase> {};

// Asks for far more gain than the file can take and compares the peak before and after. It has to
// rise, but must stay under full scale.
TEST_P(AvoidClipping, PeakStaysBelowFullScale) {
    const ClipCase& c = GetParam();
    // At +6 dB this input is 18 dB above the quiet fixtures, which start at -12, so little
    // headroom is left.
    const std::string source = musicFixture(c.fixture, 6.0, c.encode);
    const std::string file = copyInto(source, folder(), fs::path(source).filename().string());
    // 20 dB above the reference needs far more headroom than the file has.
    std::vector<std::string> analysis = c.analysis;
    analysis.push_back(file);
    const double peakBefore = labelValue(runGain(c.program, analysis).report, c.peakLabel);
    // The WAV row protects by leaving out -n, the MP3 row by adding -k.
    std::vector<std::string> change = c.protectedChange;
    change.push_back(file);
    ASSERT_EQ(runGain(c.program, change).exitCode, 0);
    const double peakAfter = labelValue(runGain(c.program, analysis).report, c.peakLabel);
    // 32767 is the largest positive 16-bit sample. Staying strictly below it means that not even
    // the top value is reached.
    EXPECT_LT(peakAfter, 32767.0);
    // The factor 1.1 is about 0.83 dB, less than a single MP3 step, which multiplies the peak by
    // 1.19. Even one step passes, while an unchanged file does not.
    EXPECT_GT(peakAfter, peakBefore * 1.1); // raised up to the cap, not skipped
}

INSTANTIATE_TEST_SUITE_P(Programs, AvoidClipping,
                         testing::Values(ClipCase{"wav",
                                                  "WavGainApp",
                                                  "gain-peak-s16.wav",
                                                  {"-c:a", "pcm_s16le"},
                                                  {"-g", "20", "-y"},
                                                  {"-n", "-g", "0"},
                                                  "sllPeakValue:"},
                                         ClipCase{"mp3_lossless",
                                                  "aacgain",
                                                  "gain-peak.mp3",
                                                  {"-c:a", "libmp3lame", "-b:a", "192k"},
                                                  {"-r", "-k", "-d", "20"},
                                                  {"-d", "0"},
                                                  "Max PCM sample at current gain:"}),
                         [](const testing::TestParamInfo<ClipCase>& info) {
                             return info.param.name;
                         });

// The counterpart of the protected WAV case: the same fixture and the same 20 dB, but -n gives up
// the protection, so the peak must run into full scale.
TEST_F(GainChange, WithoutProtectionTheGainIsAppliedInFull) {
    const std::string source = musicFixture("gain-peak-s16.wav", 6.0, {"-c:a", "pcm_s16le"});
    const std::string file = copyInto(source, folder(), "loud.wav");
    ASSERT_EQ(runGain("WavGainApp", {"-n", "-g", "20", "-y", file}).exitCode, 0);
    const ProgramOutput after = runGain("WavGainApp", {"-n", "-g", "0", file});
    // One below 32767, which leaves room for rounding in the reported peak.
    EXPECT_GE(labelValue(after.report, "sllPeakValue:"), 32766.0); // clipped at full scale
}

// One container that carries a cover and tags. The fields mean the same as in ChangeCase.
struct Tagged {
    const char* name;
    const char* fixture;
    std::vector<std::string> encode;
    const char* mp3gain;
};

// Shows the row's name in failure messages.
void PrintTo(const Tagged& c, std::ostream* os) {
    *os << c.name;
}

class CoverAndTags : public GainChange, public testing::WithParamInterface<Tagged> {};

// Builds a file with a cover and two tags, changes its level and probes that all of them are still
// there. The level is checked as well, since a program that did nothing would keep the tags too.
TEST_P(CoverAndTags, SurviveTheChange) {
    const Tagged& c = GetParam();
    std::vector<std::string> args = musicLikeInput(3.0, -12.0);
    // Adds a second input, a red picture. Once -map is used ffmpeg takes only what is mapped, so
    // both the sound of input 0 and the picture of input 1 have to be named. One frame with the
    // attached_pic disposition makes it a cover instead of a video track.
    args.insert(args.end(),
                {"-f", "lavfi", "-i", "color=c=red:s=64x64:d=1", "-map", "0:a", "-map", "1:v",
                 "-frames:v", "1", "-c:v", "mjpeg", "-disposition:v", "attached_pic", "-metadata",
                 "title=Test Tone", "-metadata", "artist=Kinetta"});
    // The audio options come last, behind both inputs, so they too belong to the output.
    args.insert(args.end(), c.encode.begin(), c.encode.end());
    const std::string source = fixtures::generate(c.fixture, args);
    ASSERT_FALSE(source.empty());
    const std::string file = copyInto(source, folder(), fs::path(source).filename().string());
    std::unique_ptr<ScopedEnvironment> mp3gain;
    if (c.mp3gain)
        mp3gain = std::make_unique<ScopedEnvironment>("QK_MP3GAIN", c.mp3gain);
    ASSERT_EQ(runGain("aacgain", {"-c", "-r", "-d", "0", file}).exitCode, 0);
    // Without this the checks below would also pass on an untouched file.
    EXPECT_NE(sha256(file), sha256(source));
    EXPECT_EQ(fixtures::probeValue(file, "", "format_tags=title"), "Test Tone");
    EXPECT_EQ(fixtures::probeValue(file, "", "format_tags=artist"), "Kinetta");
    EXPECT_EQ(fixtures::probeValue(file, "v:0", "stream=codec_name"), "mjpeg");
    // The codec alone would not show whether the picture is still marked as a cover or has become
    // an ordinary video stream.
    EXPECT_EQ(fixtures::probeValue(file, "v:0", "stream_disposition=attached_pic"), "1");
    // Wide enough for the lossless row, which can be off by half a step, about 0.75 dB.
    EXPECT_NEAR(analysedLevel("aacgain", file), 89.0, 0.8);
}

// The two MP3 rows share one fixture and differ only in the value of QK_MP3GAIN.
INSTANTIATE_TEST_SUITE_P(
    Containers, CoverAndTags,
    testing::Values(Tagged{"mp3_lossless",
                           "gain-cover.mp3",
                           {"-c:a", "libmp3lame", "-b:a", "192k", "-id3v2_version", "3"},
                           nullptr},
                    Tagged{"mp3_reencoded",
                           "gain-cover.mp3",
                           {"-c:a", "libmp3lame", "-b:a", "192k", "-id3v2_version", "3"},
                           ""},
                    Tagged{"m4a", "gain-cover.m4a", {"-c:a", "aac", "-b:a", "128k"}, nullptr}),
    [](const testing::TestParamInfo<Tagged>& info) { return info.param.name; });

// Reads the whole file without translating line ends. A file that cannot be opened gives an empty
// string.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Tagging tools keep a WAV file's cover and tags in an "id3 " chunk; ffmpeg cannot write one,
// so the fixture is spliced together: a tagged MP3's ID3 tag appended to a plain WAV.
// Returns the WAV file's path; `tag` receives the ID3 tag it carries.
std::string wavWithId3Chunk(const std::string& folder, std::string* tag) {
    const std::string wav = musicFixture("gain-quiet-s16.wav", -12.0, {"-c:a", "pcm_s16le"});
    // One second of sound is enough, because only the tag at the start of this MP3 is used.
    std::vector<std::string> tagged = musicLikeInput(1.0, -12.0);
    tagged.insert(tagged.end(), {"-f",
                                 "lavfi",
                                 "-i",
                                 "color=c=red:s=64x64:d=1",
                                 "-map",
                                 "0:a",
                                 "-map",
                                 "1:v",
                                 "-frames:v",
                                 "1",
                                 "-c:v",
                                 "mjpeg",
                                 "-disposition:v",
                                 "attached_pic",
                                 "-metadata",
                                 "title=Test Tone",
                                 "-c:a",
                                 "libmp3lame",
                                 "-id3v2_version",
                                 "3"});
    const std::string mp3 = fixtures::generate("gain-id3-source.mp3", tagged);
    const std::string id3 = bytesOf(mp3);
    // An ID3v2 header has 10 bytes, and bytes 6 to 9 hold the size of the rest with seven bits
    // each, highest first. The bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the whole tag has 267
    // bytes.
    const size_t tagSize = 10 + (size_t(id3[6] & 0x7f) << 21 | size_t(id3[7] & 0x7f) << 14 |
                                 size_t(id3[8] & 0x7f) << 7 | size_t(id3[9] & 0x7f));
    // RIFF sizes are four bytes with the lowest first, written here by shifting so that the
    // machine's own byte order does not matter: 267 becomes 0B 01 00 00.
    auto le32 = [](size_t value) {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[size_t(i)] = char((value >> (8 * i)) & 0xff);
        return bytes;
    };
    *tag = id3.substr(0, tagSize);
    std::string file = bytesOf(wav);
    // A chunk is a four-character name, here with a space at the end, then the length of its data,
    // then the data. The length leaves out these eight bytes of header.
    file += "id3 " + le32(tagSize) + *tag;
    // RIFF chunks start at even offsets. Data of odd length is followed by a zero byte that its
    // length does not count.
    if (tagSize % 2)
        file.push_back('\0');
    // The size at offset 4 covers everything behind the first eight bytes. It has to be set after
    // the padding, when the length is final; with the old value the new chunk would lie outside
    // the RIFF data.
    file.replace(4, 4, le32(file.size() - 8));
    const std::string path = (fs::path(folder) / "covered.wav").string();
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // path is returned.
    std::ofstream(path, std::ios::binary) << file;
    return path;
}

TEST_F(GainChange, WavCoverAndTagsInAnId3ChunkSurvive) {
    std::string tag;
    const std::string file = wavWithId3Chunk(folder(), &tag);
    // Makes sure the spliced file is read with its cover before the change. Otherwise a failure
    // further down could come from the fixture.
    ASSERT_EQ(fixtures::probeValue(file, "v:0", "stream_disposition=attached_pic"), "1");
    const ProgramOutput out = runGain("WavGainApp", {"-n", "-g", "0.000000", "-y", file});
    ASSERT_EQ(out.exitCode, 0) << out.standardError;
    EXPECT_EQ(fixtures::probeValue(file, "a:0", "stream=codec_name"), "pcm_s16le");
    EXPECT_EQ(fixtures::probeValue(file, "v:0", "stream=codec_name"), "mjpeg");
    EXPECT_EQ(fixtures::probeValue(file, "v:0", "stream_disposition=attached_pic"), "1");
    // Looks for the tag anywhere in the file, so the chunk may move as long as its content stays
    // the same.
    EXPECT_NE(bytesOf(file).find(tag), std::string::npos) << "the tag is carried byte for byte";
    EXPECT_NEAR(analysedLevel("WavGainApp", file), 89.0, 0.3);
    EXPECT_TRUE(leftovers(file).empty());
}

// The parameter is the number of the signal sent to the program during the change.
class KilledChange : public GainChange, public testing::WithParamInterface<int> {};

// Starts a long change, waits until its working copy appears, sends the signal and compares the
// original's hash. It relies on the new data going to a separate file and not into the original.
TEST_P(KilledChange, LeavesTheOriginalIntact) {
    const int signalNumber = GetParam();
    // Five minutes of sound keep the program writing long enough for the signal to arrive in time.
    const std::string source =
        musicFixture("gain-long-s16.wav", -12.0, {"-c:a", "pcm_s16le"}, 300.0);
    const std::string file = copyInto(source, folder(), "long.wav");
    const std::string before = sha256(file);
    // Returns while the program is still running, unlike runGain(), which hands back the finished
    // output.
    const auto child = startGain("WavGainApp", {"-n", "-g", "5", "-y", file});
    ASSERT_TRUE(child);
    // The working copy is a hidden file next to the original with the process id in its name:
    // process 4242 writes ".long.gain-4242.wav". If the program names it differently, the loop
    // below runs into its deadline.
    const fs::path temp =
        fs::path(folder()) / (".long.gain-" + std::to_string(child->pid()) + ".wav");
    // Stop it while the changed copy is being written.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every 200 microseconds to catch the copy soon after it appears. The 20 seconds keep a
    // program that never writes from blocking the test.
    while (!fs::exists(temp) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_TRUE(fs::exists(temp)) << "the change never started writing";
    child->sendSignal(signalNumber);
    const int status = child->wait();
    // Only a normal exit with code 0 counts as finished. Death by the signal and an exit with an
    // error code are both accepted.
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "finished before the signal";
    // Holds for both signals, since the original may be replaced only once the copy is complete.
    EXPECT_EQ(sha256(file), before);
    if (signalNumber == SIGTERM) { // a termination cleans up; only SIGKILL can leave the copy
        EXPECT_TRUE(leftovers(file).empty());
    }
}

// SIGKILL cannot be caught, so the program gets no chance to react; SIGTERM can be handled, and
// the test expects a clean folder after it.
INSTANTIATE_TEST_SUITE_P(Signals, KilledChange, testing::Values(SIGKILL, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == SIGKILL ? std::string("kill")
                                                          : std::string("term");
                         });

} // namespace
