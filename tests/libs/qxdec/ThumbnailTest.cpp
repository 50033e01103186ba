// First-frame thumbnails through the C interface, the way the engine asks for them, compared
// with the first frame the ffmpeg program decodes; files without video and files that are not
// media.
#include "Fixtures.h"
#include "qxdec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Opens a file through the C interface, takes its media info and its first picture, and compares
// the pixels with those the ffmpeg program prints for the same file. thumbnailCases() lists
// containers, colour settings, rotations and pixel shapes, and the Thumbnails test runs once for
// each. The remaining tests cover stepping on, audio files, broken files and bad arguments.
// InfoFree and FrameFree hand results back to the library and Decoder ends the handle, so a failed
// ASSERT does not leave them behind.
struct InfoFree {
    void operator()(KNYMediaInfo* info) const { KNYFreeMediaInfo(info); }
};
// Used with unique_ptr, which does not call it for null, so the result of a failed decode can be
// wrapped as well.
struct FrameFree {
    void operator()(DecodedFrame* frame) const { KNYFreeFrame(frame); }
};

// Closes the decoder when the test leaves, as the engine does in every case.
struct Decoder {
    // 0 until a start succeeds. Ending handle 0 does nothing, as the last test checks, so the
    // destructor needs no condition.
    KNYHandle handle = 0;
    ~Decoder() { KNYEndDecode(handle); }
};

// One second at 25 frames. The moving, coloured pattern makes a wrong turn or wrong colours show
// up in the comparison.
const std::vector<std::string> kTestSource = {"-f", "lavfi", "-i",
                                              "testsrc=size=320x240:rate=25:duration=1"};

// The source has to come first: ffmpeg applies options to the file that follows them, so encoding
// options placed before -i would be taken for the input.
std::vector<std::string> withSource(const std::vector<std::string>& encoding) {
    std::vector<std::string> args = kTestSource;
    args.insert(args.end(), encoding.begin(), encoding.end());
    return args;
}

// The pattern is generated as RGB; without yuv420p the encoder would be given a format with full
// chroma, which is less usual in video files. The extra options follow the common ones.
std::vector<std::string> x264(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"-c:v",      "libx264",  "-preset",
                                     "ultrafast", "-pix_fmt", "yuv420p"};
    args.insert(args.end(), extra.begin(), extra.end());
    return withSource(args);
}

// ffmpeg's own first frame as RGBA (it turns rotated pictures upright itself).
std::string referenceFrame(const std::string& path, const std::string& filter) {
    // The "file:" prefix keeps a colon in the path from being read as a protocol name.
    std::vector<std::string> argv = {QK_FFMPEG_PROGRAM, "-v", "error", "-i", "file:" + path};
    if (!filter.empty())
        argv.insert(argv.end(), {"-vf", filter});
    argv.insert(argv.end(), {"-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgba", "-"});
    std::string pixels;
    // The result of the run is not looked at here; output that is missing or short fails the
    // caller's size check.
    fixtures::runProgram(argv, &pixels);
    return pixels;
}

// Mean absolute difference per byte, with alpha counted too. It reads as many bytes from ours as
// the reference has and divides by that number, so the caller first makes sure that the sizes
// match and are not zero.
double meanDifference(const uint8_t* ours, const std::string& reference) {
    double total = 0;
    for (size_t i = 0; i < reference.size(); ++i)
        total += std::abs(int(ours[i]) - int(uint8_t(reference[i])));
    return total / double(reference.size());
}

// One file to make and the size it should be shown at. The fixture is a function rather than a
// path, so the file is made when its test runs and not while tests are being registered.
struct ThumbnailCase {
    std::string name;
    std::function<std::string()> fixture;
    int width, height;
    std::string referenceFilter; // what ffmpeg needs to show the picture as displayed
};

std::vector<ThumbnailCase> thumbnailCases() {
    return {
        {"Mp4", [] { return fixtures::videoWithAudio(); }, 320, 240, ""},
        {"Matroska", [] { return fixtures::generate("qxdec-clip.mkv", x264()); }, 320, 240, ""},
        {"TransportStream", [] { return fixtures::generate("qxdec-clip.ts", x264()); }, 320, 240,
         ""},
        {"FullRangeMjpeg",
         [] {
             // Motion JPEG uses the full range of luma values, so treating it as limited range
             // would change the contrast.
             return fixtures::generate("qxdec-clip.avi", withSource({"-c:v", "mjpeg"}));
         },
         320, 240, ""},
        {"Bt709",
         [] {
             // The options tag the stream with its colour matrix. At this small size a decoder
             // that guesses from the dimensions would tend to choose another one.
             return fixtures::generate("qxdec-bt709.mp4",
                                       x264({"-colorspace", "bt709", "-color_primaries", "bt709",
                                             "-color_trc", "bt709"}));
         },
         320, 240, ""},
        {"Rotated",
         [] {
             // A stream copy: the stored pixels stay 320x240 and just the metadata asks for the
             // turn, hence the swapped size expected below.
             return fixtures::generate("qxdec-rotated.mp4", {"-i", fixtures::videoOnly(), "-c",
                                                             "copy", "-metadata:s:v", "rotate=90"});
         },
         240, 320, ""},
        {"UpsideDown",
         [] {
             // Half a turn leaves the size as it is, so a missed rotation shows in the pixel
             // comparison alone.
             return fixtures::generate(
                 "qxdec-upside-down.mp4",
                 {"-i", fixtures::videoOnly(), "-c", "copy", "-metadata:s:v", "rotate=180"});
         },
         320, 240, ""},
        {"Anamorphic",
         [] {
             // Stored 160 wide with pixels twice as wide as high, so it is displayed at 160 * 2 =
             // 320. ffmpeg does not stretch such pictures by itself, which is why this case needs
             // a reference filter.
             return fixtures::generate("qxdec-anamorphic.mp4",
                                       x264({"-vf", "scale=160:240,setsar=2"}));
         },
         320, 240, "scale=iw*sar:ih"},
    };
}

// Gives failures the case's name; GoogleTest has no readable form for the struct otherwise.
void PrintTo(const ThumbnailCase& c, std::ostream* out) {
    *out << c.name;
}

class Thumbnails : public testing::TestWithParam<ThumbnailCase> {};

TEST_P(Thumbnails, FirstFrameAsDisplayed) {
    const ThumbnailCase& expected = GetParam();
    const std::string path = expected.fixture();
    // An empty path would be refused as a bad argument further down and hide the real cause.
    ASSERT_FALSE(path.empty());
    Decoder decoder;
    ASSERT_EQ(KNYStartDecode(path.c_str(), -1, 0, &decoder.handle), kKNYOk);
    ASSERT_NE(decoder.handle, 0u);

    KNYMediaInfo* rawInfo = nullptr;
    ASSERT_EQ(KNYGetMediaInfoFromHandle(decoder.handle, &rawInfo), kKNYOk);
    // Owned from here on; the ASSERTs below can leave the test at once.
    const std::unique_ptr<KNYMediaInfo, InfoFree> info(rawInfo);
    EXPECT_EQ(info->video_stream_count, 1);
    // The size in the info is already the displayed one, after rotation and pixel shape, and must
    // agree with the picture decoded below.
    EXPECT_EQ(info->width, expected.width);
    EXPECT_EQ(info->height, expected.height);
    EXPECT_NEAR(info->frame_rate, 25.0, 0.01);
    EXPECT_EQ(info->file_size, int64_t(fs::file_size(path)));

    DecodedFrame* rawFrame = nullptr;
    ASSERT_EQ(KNYDecodeVideoNext(decoder.handle, kKNYPixelFormatRGBA, &rawFrame), kKNYOk);
    const std::unique_ptr<DecodedFrame, FrameFree> frame(rawFrame);
    ASSERT_EQ(frame->width, expected.width);
    ASSERT_EQ(frame->height, expected.height);
    // Rows follow each other without padding: 320 * 240 * 4 = 307200 bytes. meanDifference()
    // relies on it, as it walks both buffers straight through.
    ASSERT_EQ(frame->data_size, expected.width * expected.height * 4);
    EXPECT_EQ(frame->pixel_format, kKNYPixelFormatRGBA);
    EXPECT_EQ(frame->pts_ms, 0);
    EXPECT_EQ(frame->frame_number, 0);
    EXPECT_NE(frame->key_frame, 0);

    const std::string reference = referenceFrame(path, expected.referenceFilter);
    // Must come before the comparison, which would otherwise read past the shorter buffer or
    // divide by zero.
    ASSERT_EQ(reference.size(), size_t(frame->data_size));
    // Scalers round chroma differently; a wrong turn, range or matrix differs by far more.
    EXPECT_LT(meanDifference(frame->data, reference), 2.5);
}

// The name of the case becomes the end of the test's name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, Thumbnails, testing::ValuesIn(thumbnailCases()),
                         [](const auto& info) { return info.param.name; });

TEST(Thumbnail, LaterFramesFollowTheFirst) {
    Decoder decoder;
    ASSERT_EQ(KNYStartDecode(fixtures::videoOnly().c_str(), -1, 0, &decoder.handle), kKNYOk);
    for (int expected = 0; expected < 3; ++expected) {
        DecodedFrame* raw = nullptr;
        ASSERT_EQ(KNYDecodeVideoNext(decoder.handle, kKNYPixelFormatRGBA, &raw), kKNYOk);
        const std::unique_ptr<DecodedFrame, FrameFree> frame(raw);
        EXPECT_EQ(frame->frame_number, expected);
        // At 25 frames a second the first three are at 0, 40 and 80 ms.
        EXPECT_EQ(frame->pts_ms, expected * 40);
    }
}

// Audio files open, and their info says there is no picture to show (a cover does not count).
TEST(Thumbnail, AudioFilesHaveNoVideoStream) {
    // An MP3 stores its cover as a video stream of one picture marked attached_pic, so counting
    // streams by type alone would report a video here.
    const std::string withCover =
        fixtures::generate("qxdec-cover.mp3", {"-f",
                                               "lavfi",
                                               "-i",
                                               "sine=duration=1",
                                               "-f",
                                               "lavfi",
                                               "-i",
                                               "testsrc=size=64x64:rate=1:duration=1",
                                               "-map",
                                               "0:a",
                                               "-map",
                                               "1:v",
                                               "-c:a",
                                               "libmp3lame",
                                               "-c:v",
                                               "mjpeg",
                                               "-frames:v",
                                               "1",
                                               "-disposition:v:0",
                                               "attached_pic"});
    for (const std::string& path : {fixtures::audioOnly(), withCover}) {
        SCOPED_TRACE(path);
        Decoder decoder;
        // Opening succeeds; the zero stream count, the index -1 and the decode error are what tell
        // a caller that there is no picture.
        ASSERT_EQ(KNYStartDecode(path.c_str(), -1, 0, &decoder.handle), kKNYOk);
        KNYMediaInfo* raw = nullptr;
        ASSERT_EQ(KNYGetMediaInfoFromHandle(decoder.handle, &raw), kKNYOk);
        const std::unique_ptr<KNYMediaInfo, InfoFree> info(raw);
        EXPECT_EQ(info->video_stream_count, 0);
        EXPECT_EQ(info->audio_stream_count, 1);
        EXPECT_EQ(info->video_stream_index, -1);
        DecodedFrame* frame = nullptr;
        EXPECT_EQ(KNYDecodeVideoNext(decoder.handle, kKNYPixelFormatRGBA, &frame),
                  kKNYErrorNoVideo);
        EXPECT_EQ(frame, nullptr);
    }
}

// The temporary stream is closed at the end of its statement, so the file is complete by the time
// the path is returned. An existing file of that name is overwritten.
std::string writeFile(const std::string& name, const std::string& content) {
    const fs::path path = fs::path(fixtures::fixtureDir()) / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

// Binary mode and the buffer iterator keep the bytes as they are, white space included. A file
// that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Thumbnail, FilesThatAreNotMediaDoNotOpen) {
    const std::string whole = readFile(fixtures::videoWithAudio());
    // The cut MP4 fails because ffmpeg by default writes the index at the end, so the first half
    // has none. The last two are a path that does not exist and a directory.
    const std::string paths[] = {
        fixtures::textFile(),
        fixtures::emptyFile(),
        writeFile("qxdec-truncated.mp4", whole.substr(0, whole.size() / 2)),
        fixtures::fixtureDir() + "/qxdec-missing.mp4",
        fixtures::fixtureDir(),
    };
    for (const std::string& path : paths) {
        // Non-zero at first, to prove that a failed start clears it.
        KNYHandle handle = 99;
        EXPECT_NE(KNYStartDecode(path.c_str(), -1, 0, &handle), kKNYOk) << path;
        EXPECT_EQ(handle, 0u) << path;
    }
}

// Garbage over the middle of a stream that has no index: the file opens, and decoding goes on
// or stops with an error, never with a crash.
TEST(Thumbnail, DamagedVideoNeverCrashes) {
    std::string bytes = readFile(fixtures::generate("qxdec-damaged-source.ts", x264()));
    // Makes sure that there is a real stream to damage before a quarter of its size is used as an
    // offset.
    ASSERT_GT(bytes.size(), 4096u);
    // A fixed seed, so the same bytes are damaged in the same way on every run.
    uint32_t noise = 12345;
    // The first and last quarter stay intact: the start lets the file open and gives some
    // pictures, the end lets decoding pick up again.
    for (size_t i = bytes.size() / 4; i < bytes.size() * 3 / 4; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition, which this generator depends on.
        noise = noise * 1103515245u + 12345u;
        // Takes the top byte, since the low bits of such a generator repeat after a short period.
        bytes[i] = char(noise >> 24);
    }
    const std::string path = writeFile("qxdec-damaged.ts", bytes);
    Decoder decoder;
    ASSERT_EQ(KNYStartDecode(path.c_str(), -1, 0, &decoder.handle), kKNYOk);
    int frames = 0;
    // The source has 25 frames, so the limit of 100 is there to stop a decoder that would never
    // report an end.
    for (; frames < 100; ++frames) {
        DecodedFrame* raw = nullptr;
        const int result = KNYDecodeVideoNext(decoder.handle, kKNYPixelFormatRGBA, &raw);
        const std::unique_ptr<DecodedFrame, FrameFree> frame(raw);
        if (result != kKNYOk) {
            EXPECT_TRUE(result == kKNYErrorEndOfStream || result == kKNYErrorDecode) << result;
            break;
        }
        // Reached just with a result of kKNYOk, so frame is set. Compared with the frame's own
        // size, because damaged data may announce another one.
        ASSERT_EQ(frame->data_size, frame->width * frame->height * 4);
    }
    EXPECT_GT(frames, 0); // the undamaged start still decodes
}

TEST(Thumbnail, RefusesBadArguments) {
    KNYHandle handle = 0;
    EXPECT_EQ(KNYStartDecode(nullptr, -1, 0, &handle), kKNYErrorArgument);
    EXPECT_EQ(KNYStartDecode("", -1, 0, &handle), kKNYErrorArgument);
    EXPECT_EQ(KNYStartDecode(fixtures::videoOnly().c_str(), -1, 0, nullptr), kKNYErrorArgument);
    // Differs from the accepted calls in the third argument alone, which is 0 everywhere else.
    EXPECT_EQ(KNYStartDecode(fixtures::videoOnly().c_str(), -1, 1, &handle), kKNYErrorArgument);

    Decoder decoder;
    ASSERT_EQ(KNYStartDecode(fixtures::videoOnly().c_str(), -1, 0, &decoder.handle), kKNYOk);
    DecodedFrame* frame = nullptr;
    EXPECT_EQ(KNYDecodeVideoNext(decoder.handle, 26, &frame), kKNYErrorArgument);
    // Without a place to put the picture the call has to fail rather than decode.
    EXPECT_EQ(KNYDecodeVideoNext(decoder.handle, kKNYPixelFormatRGBA, nullptr), kKNYErrorArgument);

    // A closed handle is unknown from then on; closing it again does nothing.
    const KNYHandle closed = decoder.handle;
    KNYEndDecode(closed);
    KNYEndDecode(closed);
    KNYEndDecode(0);
    // Leaves the destructor with 0, so it does not end the old handle once more.
    decoder.handle = 0;
    EXPECT_EQ(KNYDecodeVideoNext(closed, kKNYPixelFormatRGBA, &frame), kKNYErrorArgument);
    KNYMediaInfo* info = nullptr;
    EXPECT_EQ(KNYGetMediaInfoFromHandle(closed, &info), kKNYErrorArgument);
    // The failed call must not leave a pointer that the caller might free.
    EXPECT_EQ(info, nullptr);
    // Both free functions have to accept null, so cleanup code can call them without a check.
    KNYFreeFrame(nullptr);
    KNYFreeMediaInfo(nullptr);
}

} // namespace
