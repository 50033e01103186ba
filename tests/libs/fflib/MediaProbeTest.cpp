// The in-process prober over generated files: every summary field, the stream lines the engine
// cuts labels from, languages, cover pictures, rotation, and files that are not media.
#include "Fixtures.h"
#include "ProbeLanguage.h"
#include "fflib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The library allocates the array, so it must go back through the library's own function.
// unique_ptr does not call this for a null pointer, which is what a failed probe leaves.
struct StreamArrayFree {
    void operator()(StreamInfo* streams) const { FFMpeg_FreeStreamInfo(streams); }
};
using Streams = std::unique_ptr<StreamInfo, StreamArrayFree>;

// Owns the stream array, so a result can be moved but not copied, and the streams are freed with
// it.
struct ProbeResult {
    int code = 0;
    MediaInfo info = {};
    Streams streams;
};

// Callers do not clear the record; garbage after the path shows any field left unwritten.
ProbeResult probe(const std::string& path) {
    ProbeResult result;
    std::memset(&result.info, 0x5A, sizeof result.info);
    // snprintf cuts a path that is too long and always ends it with a zero; the bytes behind it
    // keep the 0x5A fill.
    std::snprintf(result.info.filename, sizeof result.info.filename, "%s", path.c_str());
    // An address that is neither null nor valid: the prober has to overwrite it on failure as
    // well, or the null check in BadFiles fails.
    StreamInfo* streams = reinterpret_cast<StreamInfo*>(0x1);
    result.code = FFMpeg_AVInfo(&result.info, &streams);
    result.streams.reset(streams);
    return result;
}

// Replaces a file of the same name in the fixture folder, so two cases that need different
// contents at the same time must use different names.
std::string writeFile(const std::string& name, const std::string& content) {
    const fs::path path = fs::path(fixtures::fixtureDir()) / name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Both cues end before 2 s, so the subtitles do not make the file longer than its picture and
// sound.
const std::string kSubtitleText = "1\n00:00:00,500 --> 00:00:01,500\nBonjour\n\n"
                                  "2\n00:00:01,600 --> 00:00:01,900\nSalut\n";

// Generated by ffmpeg itself, with no input file: 2 s at 25 frames a second is 50 frames, and
// 320x240 gives the 4:3 aspect expected below.
const std::vector<std::string> kVideoSource = {"-f", "lavfi", "-i",
                                               "testsrc=size=320x240:rate=25:duration=2"};
// The pixel format is fixed because kH264Line looks for yuv420p.
const std::vector<std::string> kX264 = {"-c:v",      "libx264",  "-preset",
                                        "ultrafast", "-pix_fmt", "yuv420p"};

// Keeps the order of the parts, which matters: ffmpeg applies options to the file named after
// them, so inputs come first and the output's options last.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<std::string> sine(int frequency) {
    return {"-f", "lavfi", "-i",
            "sine=frequency=" + std::to_string(frequency) + ":sample_rate=44100:duration=2"};
}

// The sine source has one channel. Fixtures that expect stereo add this; the two-language file
// leaves it out and is expected to be mono.
const std::vector<std::string> kStereo = {"-ac", "2"};

// The language is given in its terminology form; the probe must report "fre".
std::string frenchMp4() {
    return fixtures::generate(
        "probe-french.mp4",
        join({kVideoSource,
              sine(440),
              kStereo,
              kX264,
              {"-c:a", "aac", "-b:a", "128k", "-metadata:s:a:0", "language=fra", "-shortest"}}));
}

std::string twoLanguageMkv() {
    const std::string subtitles = writeFile("probe-subtitles.srt", kSubtitleText);
    // Without the maps, ffmpeg would pick only one audio stream. Inputs 0 to 3 become video, first
    // audio, second audio and subtitles, the same order as the rows of the expected table.
    return fixtures::generate(
        "probe-two-languages.mkv",
        join({kVideoSource,
              sine(440),
              sine(660),
              {"-i", subtitles},
              {"-map", "0", "-map", "1", "-map", "2", "-map", "3"},
              kX264,
              {"-c:a", "aac", "-c:s", "srt", "-metadata:s:a:0", "language=fre", "-metadata:s:a:1",
               "language=eng", "-metadata:s:s:0", "language=fre"}}));
}

std::string coverArtMp3() {
    // The sound is mapped first, so it is stream 0 and the picture stream 1. The single MJPEG
    // frame is marked as an attached picture, and the probe must not take it for a video track.
    return fixtures::generate("probe-cover.mp3", join({sine(440),
                                                       {"-f",
                                                        "lavfi",
                                                        "-i",
                                                        "testsrc=size=64x64:rate=1:duration=1",
                                                        "-map",
                                                        "0:a",
                                                        "-map",
                                                        "1:v",
                                                        "-c:a",
                                                        "libmp3lame",
                                                        "-b:a",
                                                        "128k",
                                                        "-c:v",
                                                        "mjpeg",
                                                        "-frames:v",
                                                        "1",
                                                        "-disposition:v:0",
                                                        "attached_pic",
                                                        "-id3v2_version",
                                                        "3"},
                                                       kStereo}));
}

std::string transportStream() {
    return fixtures::generate(
        "probe-stream.ts", join({kVideoSource,
                                 sine(440),
                                 kStereo,
                                 kX264,
                                 {"-c:a", "aac", "-metadata:s:a:0", "language=eng", "-shortest"}}));
}

// The rotation flag is written into the track header when the stream is copied.
std::string rotatedMp4() {
    // Copying leaves the coded frames at 320x240 and changes only how they are to be shown. That
    // is why the table expects 240x320 in the summary but 320x240 in the stream line.
    return fixtures::generate("probe-rotated.mp4", {"-i", fixtures::videoOnly(), "-c", "copy",
                                                    "-metadata:s:v", "rotate=90"});
}

// The index ("moov") first, as web and camera files have it: a cut keeps the whole index, which
// then points past the end of the file.
std::string faststartMp4() {
    // The streams are copied, so this differs from the source in layout and not in picture or
    // sound.
    return fixtures::generate("probe-faststart.mp4", {"-i", fixtures::videoWithAudio(), "-c",
                                                      "copy", "-movflags", "+faststart"});
}

std::string truncatedMp4(double keptFraction,
                         const std::string& source = fixtures::videoWithAudio()) {
    const std::string whole = readFile(source);
    // Rounds down to whole bytes: 0.995 of a 200000-byte file keeps 199000 and drops the last
    // 1000.
    const size_t kept = size_t(double(whole.size()) * keptFraction);
    // The source's name and the kept size are part of the file name, so cuts of different files or
    // lengths do not overwrite each other.
    return writeFile("probe-truncated-" + fs::path(source).stem().string() + "-" +
                         std::to_string(kept) + ".mp4",
                     whole.substr(0, kept));
}

// How the engine cuts a codec label from an "Audio: ..." line: from the eighth character up to
// the first comma, then up to the first blank.
std::string audioLabel(const std::string& explain) {
    // "Audio: " is seven characters long. In "Audio: aac (LC), 44100 Hz" the comma is at 15, so
    // eight characters are taken, "aac (LC)", and the next cut leaves "aac". A label without a
    // blank, such as "mp3", stays whole, because substr accepts npos as its length.
    std::string label = explain.substr(7, explain.find(',') - 7);
    return label.substr(0, label.find(' '));
}

struct ExpectedStream {
    int type;
    std::string explainPattern; // regular expression over the whole line
    std::string language;       // audio and subtitle streams
};

struct VideoSummary {
    std::string codec;
    int width, height;
    double frameRate, aspect;
    // Only the presence of a rate is compared, as its value depends on the encoder. False means
    // exactly 0, because the test also refuses negative rates.
    bool hasBitrate;
};

struct AudioSummary {
    std::string codec;
    double sampleRate;
    int channels;
    bool hasBitrate;
};

struct StreamCounts {
    // The index is -1 when there is no video track. A cover picture counts in none of the three,
    // though it has a stream row of its own.
    int videoIndex, audio, subtitles;
};

struct ProbeCase {
    std::string name;
    // A function rather than a path: the table is built when the tests are registered, and the
    // file is made only when its case runs.
    std::function<std::string()> fixture;
    VideoSummary video;
    AudioSummary audio;
    StreamCounts counts;
    int64_t duration;
    std::vector<ExpectedStream> streams;
};

// The whole line has to match, so the open parts stand for what may vary with the encoder: the
// profile, the colour details and everything after the size.
const std::string kH264Line = R"(Video: h264 \([^)]*\), yuv420p\([^)]*progressive\), 320x240 .*)";
const std::string kAacStereoLine = R"(Audio: aac \(LC\), 44100 Hz, stereo, fltp, \d+ kb/s)";
// Ends at the sample format: a bit rate at the end of the line would break the match, and Matroska
// gives none.
const std::string kAacMonoLine = R"(Audio: aac \(LC\), 44100 Hz, mono, fltp)";
const VideoSummary kNoVideo = {"", 0, 0, 0.0, 0.0, false};
const VideoSummary kTestVideo = {"h264", 320, 240, 25.0, 4.0 / 3, true};

std::vector<ProbeCase> probeCases() {
    // Each row holds the name, the fixture, the video and audio summaries, the counts, whole
    // seconds and the streams in file order. The WAV rate follows from its format: 44100 samples
    // times 2 channels times 16 bits is 1411200 bits a second, shown as 1411 kb/s. Its missing
    // language is an empty string, while the untagged MP4 track reports "und". The rotated file
    // has no sound, so its audio summary is empty and zero.
    return {
        {"FrenchMp4",
         frenchMp4,
         kTestVideo,
         {"aac", 44100, 2, true},
         {0, 1, 0},
         2,
         {{kStreamTypeVideo, kH264Line, ""}, {kStreamTypeAudio, kAacStereoLine, "fre"}}},
        // Matroska keeps no per-stream bit rates.
        {"TwoLanguageMkv",
         twoLanguageMkv,
         {"h264", 320, 240, 25.0, 4.0 / 3, false},
         {"aac", 44100, 1, false},
         {0, 2, 1},
         2,
         {{kStreamTypeVideo, kH264Line, ""},
          {kStreamTypeAudio, kAacMonoLine, "fre"},
          {kStreamTypeAudio, kAacMonoLine, "eng"},
          {kStreamTypeSubtitle, "Subtitle: subrip", "fre"}}},
        {"Wav",
         [] { return fixtures::audioOnly(); },
         kNoVideo,
         {"pcm_s16le", 44100, 2, true},
         {-1, 1, 0},
         2,
         {{kStreamTypeAudio, R"(Audio: pcm_s16le, 44100 Hz, 2 channels, s16, 1411 kb/s)", ""}}},
        {"CoverArtMp3",
         coverArtMp3,
         kNoVideo,
         {"mp3", 44100, 2, true},
         {-1, 1, 0},
         2,
         {{kStreamTypeAudio, R"(Audio: mp3, 44100 Hz, stereo, fltp, 128 kb/s)", ""},
          {kStreamTypeAttachedPicture, R"(Video: mjpeg .*64x64.* \(attached pic\))", ""}}},
        {"TransportStream",
         transportStream,
         {"h264", 320, 240, 25.0, 4.0 / 3, false},
         {"aac", 44100, 2, true},
         {0, 1, 0},
         2,
         {{kStreamTypeVideo, kH264Line, ""}, {kStreamTypeAudio, kAacStereoLine, "eng"}}},
        // Whole, with its index first: the index check must not refuse it.
        {"FaststartMp4",
         faststartMp4,
         kTestVideo,
         {"aac", 44100, 2, true},
         {0, 1, 0},
         2,
         {{kStreamTypeVideo, kH264Line, ""}, {kStreamTypeAudio, kAacStereoLine, "und"}}},
        {"RotatedMp4",
         rotatedMp4,
         {"h264", 240, 320, 25.0, 3.0 / 4, true},
         {"", 0, 0, false},
         {0, 0, 0},
         2,
         {{kStreamTypeVideo, kH264Line, ""}}},
    };
}

// GoogleTest finds this overload by the argument's type and prints the name in its messages,
// instead of the raw bytes of the record.
void PrintTo(const ProbeCase& c, std::ostream* out) {
    *out << c.name;
}

class ProbeTable : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeTable, FillsEveryField) {
    const ProbeCase& expected = GetParam();
    const std::string path = expected.fixture();
    // Ends the case if the fixture could not be made, so that this is not mistaken for a fault of
    // the prober.
    ASSERT_FALSE(path.empty());
    const ProbeResult result = probe(path);
    // Fatal, like the null check after it: everything below reads the record and the array, which
    // mean something only after a successful probe.
    ASSERT_EQ(result.code, 0);
    ASSERT_NE(result.streams, nullptr);
    const MediaInfo& info = result.info;

    // The library receives the path in the same record it fills, so the path has to survive the
    // filling.
    EXPECT_STREQ(info.filename, path.c_str());
    EXPECT_STREQ(info.video_codec, expected.video.codec.c_str());
    EXPECT_EQ(info.width, expected.video.width);
    EXPECT_EQ(info.height, expected.video.height);
    EXPECT_NEAR(info.video_framerate, expected.video.frameRate, 0.01);
    EXPECT_NEAR(info.aspectratio, expected.video.aspect, 0.001);
    // Compares two truth values. Together with the next check, an expected false leaves 0 as the
    // only accepted rate.
    EXPECT_EQ(info.video_bitrate > 0, expected.video.hasBitrate) << info.video_bitrate;
    EXPECT_GE(info.video_bitrate, 0);
    EXPECT_STREQ(info.audio_codec, expected.audio.codec.c_str());
    EXPECT_EQ(info.audio_bitrate > 0, expected.audio.hasBitrate) << info.audio_bitrate;
    EXPECT_GE(info.audio_bitrate, 0);
    EXPECT_EQ(info.audio_samplerate, expected.audio.sampleRate);
    EXPECT_EQ(info.audio_channels, expected.audio.channels);
    EXPECT_EQ(info.filesize, int64_t(fs::file_size(path)));
    EXPECT_EQ(info.duration, expected.duration);
    EXPECT_EQ(info.video_stream_index, expected.counts.videoIndex);
    EXPECT_EQ(info.audio_stream_count, expected.counts.audio);
    EXPECT_EQ(info.subtitle_stream_count, expected.counts.subtitles);
    // Fatal because the loop indexes the library's array by the expected size; with fewer streams
    // it would read past the end.
    ASSERT_EQ(info.stream_count, int(expected.streams.size()));

    for (size_t i = 0; i < expected.streams.size(); ++i) {
        SCOPED_TRACE("stream " + std::to_string(i));
        const StreamInfo& stream = result.streams.get()[i];
        const ExpectedStream& want = expected.streams[i];
        EXPECT_EQ(stream.stream_type, want.type);
        // regex_match needs the full line to fit, unlike a search, so extra text at either end is
        // an error too.
        EXPECT_TRUE(std::regex_match(stream.explain, std::regex(want.explainPattern)))
            << stream.explain;
        // Only the part of `details` that belongs to the stream's type is read. An attached
        // picture has its type and line checked and nothing more.
        if (want.type == kStreamTypeAudio) {
            EXPECT_STREQ(stream.details.audio.audio_language, want.language.c_str());
            // Holds for every audio stream, so both tracks of the two-language file must give the
            // codec named in the summary.
            EXPECT_EQ(audioLabel(stream.explain), info.audio_codec);
        } else if (want.type == kStreamTypeSubtitle) {
            EXPECT_STREQ(stream.details.subtitle.subtitle_language, want.language.c_str());
        } else if (want.type == kStreamTypeVideo) {
            // The size as shown, not as coded: for the rotated file this is 240x320, although the
            // line matched above says 320x240.
            EXPECT_EQ(stream.details.video.video_width, expected.video.width);
            EXPECT_EQ(stream.details.video.video_height, expected.video.height);
            EXPECT_NEAR(stream.details.video.video_framerate, expected.video.frameRate, 0.01);
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so new rows must be named accordingly.
INSTANTIATE_TEST_SUITE_P(Fixtures, ProbeTable, testing::ValuesIn(probeCases()),
                         [](const auto& info) { return info.param.name; });

struct BadFileCase {
    std::string name;
    std::function<std::string()> fixture;
};

std::string longTextFile() {
    std::string text;
    for (int line = 1; line <= 200; ++line)
        text += "Line " + std::to_string(line) + " of a plain text file, not a video.\n";
    return writeFile("probe-long-text.txt", text);
}

std::vector<BadFileCase> badFileCases() {
    // The MP4 cuts hit different places. Without faststart, ffmpeg writes the index last, so even
    // the cut at 0.995 damages it. With the index first, cuts at 0.5 and 0.98 leave it readable
    // and lose only media data, which the prober has to notice by itself.
    return {
        {"TextFile", [] { return fixtures::textFile(); }},
        // Long enough for the ANSI-art reader to take it as a "video".
        {"LongTextFile", longTextFile},
        {"SubtitlesOnly", [] { return writeFile("probe-only.srt", kSubtitleText); }},
        {"EmptyFile", [] { return fixtures::emptyFile(); }},
        {"TruncatedMp4Header", [] { return truncatedMp4(0.01); }},
        {"TruncatedMp4Half", [] { return truncatedMp4(0.5); }},
        {"TruncatedMp4Index", [] { return truncatedMp4(0.995); }},
        {"TruncatedFaststartMp4Half", [] { return truncatedMp4(0.5, faststartMp4()); }},
        {"TruncatedFaststartMp4End", [] { return truncatedMp4(0.98, faststartMp4()); }},
        {"MissingFile", [] { return fixtures::fixtureDir() + "/no-such-file.mp4"; }},
        {"Folder", [] { return fixtures::fixtureDir(); }},
    };
}

void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

class BadFiles : public testing::TestWithParam<BadFileCase> {};

TEST_P(BadFiles, FailWithAClearedRecord) {
    const std::string path = GetParam().fixture();
    const ProbeResult result = probe(path);
    EXPECT_EQ(result.code, -1);
    // The pointer went in as 0x1, so a null here was written by the library on its way out.
    EXPECT_EQ(result.streams, nullptr);
    // The record was filled with 0x5A bytes, so zeros here prove that the failing call cleared it.
    EXPECT_EQ(result.info.filesize, 0);
    EXPECT_EQ(result.info.stream_count, 0);
    // Zero would not do as a cleared value, because it is the index of a real first stream.
    EXPECT_LT(result.info.video_stream_index, 0);
    // The path lies in the record being cleared and must still come through unchanged.
    EXPECT_STREQ(result.info.filename, path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BadFiles, testing::ValuesIn(badFileCases()),
                         [](const auto& info) { return info.param.name; });

TEST(MediaProbe, EveryCutOfAnMp4FailsWithoutCrashing) {
    const std::string whole = readFile(fixtures::videoWithAudio());
    // With an empty file the loop below would not run once, and the test would pass without
    // probing.
    ASSERT_FALSE(whole.empty());
    // About forty cuts spread over the file; the added 1 keeps the step above zero for a tiny one.
    // For 100000 bytes the step is 2501, giving 1, 2502 and so on up to 97540. The whole file is
    // never reached, as it would be valid.
    for (size_t kept = 1; kept < whole.size(); kept += whole.size() / 40 + 1) {
        // Each cut overwrites the one before, so only one such file remains.
        const std::string path = writeFile("probe-cut.mp4", whole.substr(0, kept));
        EXPECT_EQ(probe(path).code, -1) << "kept " << kept << " of " << whole.size();
    }
}

TEST(MediaProbe, RefusesAPathThatFillsTheWholeField) {
    MediaInfo info;
    // Leaves the path field without a closing zero and the fields after it full of letters. The
    // library has to look for the end within the field, as reading on would take the following
    // fields as part of the path.
    std::memset(&info, 'a', sizeof info);
    StreamInfo* streams = nullptr;
    EXPECT_EQ(FFMpeg_AVInfo(&info, &streams), -1);
    EXPECT_EQ(streams, nullptr);
    // Refusing the path must still clear the record: the field held letters before the call.
    EXPECT_EQ(info.filesize, 0);
}

TEST(MediaProbe, ProjectFilesAreNotOpenedAsMedia) {
    // A media file under a project name goes to the project reader, which rejects it.
    const std::string project = fixtures::fixtureDir() + "/probe-not-a-project.ktpj";
    // The content is a good video, so the -1 below comes from the file's extension and not from
    // its data. Overwriting lets the test run again in a folder that still holds the earlier copy.
    fs::copy_file(fixtures::videoWithAudio(), project, fs::copy_options::overwrite_existing);
    EXPECT_EQ(probe(project).code, -1);
}

TEST(ProbeLanguage, GivesTheCodesOfTheLanguageTable) {
    // Languages with two ISO 639-2 codes must come out in the bibliographic form, so "fra", "deu"
    // and "zho" become "fre", "ger" and "chi". Capitals are accepted, and "und" is kept as a code.
    // A tag with a region or one that is too long gives an empty string, not a shortened code.
    const struct {
        const char* tag;
        const char* code;
    } cases[] = {
        {"eng", "eng"}, {"fre", "fre"}, {"fra", "fre"},     {"deu", "ger"},
        {"zho", "chi"}, {"FRA", "fre"}, {"Eng", "eng"},     {"und", "und"},
        {"", ""},       {"fr-CA", ""},  {"abcdefghij", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fflib::normalizedLanguageCode(c.tag, 9), c.code) << c.tag;
}

} // namespace
