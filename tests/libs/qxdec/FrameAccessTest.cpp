// Frames by number and by time through the C interface, on an MP4 with a key frame every 2 s
// and on a timeline project, both numbered in their brightness (frame n has luma 16 + 2n), and
// the seek preview's calls over a clip's file and a saved project.
#include "Fixtures.h"
#include "TempHome.h"
#include "qxdec.h"
#include "slideshow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Asks the C interface for frames by number, by time and by stepping on, and compares both the
// number it reports and the one painted in the picture. The FrameAccess tests run on two sources,
// the MP4 and a project built from it: SetUp() opens the source, and its contentOf function tells
// which clip frame must be seen at a given position. Decoder ends the handle and Frame frees the
// picture, also when an ASSERT leaves early. The SeekPreview test takes the separate KNX_ route of
// start, get and end.
constexpr double kRate = 25.0;
// The last frame, 109, has luma 16 + 2 * 109 = 234; limited-range white is 235, so one more frame
// would pass it.
constexpr int kClipFrames = 110; // 4.4 s; the brightness stays below white

// Pictures must go back through the library's own free function. unique_ptr skips the call for
// null, so wrapping the result of a failed decode is fine.
struct FrameFree {
    void operator()(DecodedFrame* frame) const { KNYFreeFrame(frame); }
};
using Frame = std::unique_ptr<DecodedFrame, FrameFree>;

// Must not outlive the files being decoded, so it is declared after whatever owns them.
struct Decoder {
    KNYHandle handle = 0;
    ~Decoder() { KNYEndDecode(handle); }
};

// Fixed groups of 50 without scene cuts put key frames at 0, 50 and 100. Up to two B-frames in a
// row make decoding order differ from display order, and -qp 0 is lossless, which keeps
// neighbouring frames, just 2 luma steps apart, distinguishable.
std::string numberedMp4() {
    return fixtures::generate("qxdec-numbered-gop2s.mp4",
                              {"-f",
                               "lavfi",
                               "-i",
                               "nullsrc=s=64x48:r=25:d=4.4,geq=lum='16+2*N':cb=128:cr=128",
                               "-c:v",
                               "libx264",
                               "-preset",
                               "veryfast",
                               "-qp",
                               "0",
                               "-g",
                               "50",
                               "-keyint_min",
                               "50",
                               "-sc_threshold",
                               "0",
                               "-bf",
                               "2",
                               "-pix_fmt",
                               "yuv420p"});
}

// The frame number written into an RGBA picture's brightness (full-range output of a
// limited-range luma).
int numberOf(const uint8_t* rgba, int width, int height) {
    // The middle pixel, at four bytes a pixel: for 64x48 that is (24 * 64 + 32) * 4 = byte 6272.
    // The picture is a flat grey, so red stands for the other channels too.
    const uint8_t red = rgba[(size_t(height / 2) * size_t(width) + size_t(width / 2)) * 4];
    // Undoes the range expansion, then the 2 steps per frame. Frame 50 has luma 116, which becomes
    // red 116; 116 * 219 / 255 / 2 = 49.8, rounded to 50.
    return int(std::lround(red * 219.0 / 255.0 / 2.0));
}

int numberOf(const DecodedFrame& frame) {
    return numberOf(frame.data, frame.width, frame.height);
}

// A project of the numbered clip whole (frames 0..109), then its second second (clip frames
// 25..49 as project frames 110..134), at the clip's size and rate.
struct NumberedProject {
    // Declared first because path is built from it; it is also destroyed last, after the
    // destructor body has closed the project.
    fixtures::TempHome home;
    std::string path = home.path() + "/numbered.ktpj";
    SSProjectHandle project = nullptr;

    // Uses EXPECT throughout, as ASSERT returns from the function and cannot be used in a
    // constructor.
    NumberedProject() {
        project = SS_CreateNewProject();
        EXPECT_EQ(SS_Project_SetVideoInfo(project, 64, 48, float(kRate)), 0);
        for (int i = 0; i < 2; ++i) {
            SSClipHandle clip = SS_VideoClip_New(numberedMp4().c_str(), 0, 0, -1.0, -1.0);
            EXPECT_NE(clip, nullptr);
            EXPECT_EQ(SS_MainVideoTrack_InsertScene(project, i, clip), 0);
        }
        // Both scenes were inserted whole. The second is now cut to 1.0..2.0 s of its file, which
        // is 25 frames, before the save writes what the decoder will open.
        SSItemHandle second = SS_Track_GetItemHandle(project, 0, 1);
        SS_VideoClip_SetStartTimeInFile(second, 1.0);
        SS_VideoClip_SetEndTimeInFile(second, 2.0);
        SS_MainVideoTrack_ReLinkOneByOne(project, 0);
        EXPECT_EQ(SS_SaveProject(project, path.c_str()), 0) << SS_GetLastError();
    }
    ~NumberedProject() { SS_CloseProject(project); }
    // Project frame 109 shows clip frame 109, frame 110 jumps back to 25 and frame 134 shows 49.
    // Static, so that it fits the plain function pointer in Source.
    static int contentOf(int projectFrame) {
        return projectFrame < kClipFrames ? projectFrame : projectFrame - kClipFrames + 25;
    }
};

// One parameter of the FrameAccess tests. The name also selects the branch in SetUp() and becomes
// part of the test's name.
struct Source {
    std::string name;
    int frames;
    int (*contentOf)(int frame);
};

// GoogleTest finds this by its name and argument type; without it, failures would print the struct
// as raw bytes.
void PrintTo(const Source& source, std::ostream* out) {
    *out << source.name;
}

class FrameAccess : public testing::TestWithParam<Source> {
protected:
    void SetUp() override {
        if (GetParam().name == "Project") {
            // Kept as a member because its temporary home holds the project file for as long as
            // the test runs.
            m_project = std::make_unique<NumberedProject>();
            m_path = m_project->path;
        } else {
            m_path = numberedMp4();
        }
        ASSERT_EQ(KNYStartDecode(m_path.c_str(), -1, 0, &m_decoder.handle), kKNYOk);
    }

    int expected(int frame) const { return GetParam().contentOf(frame); }

    std::unique_ptr<NumberedProject> m_project;
    std::string m_path;
    // Declared last and so destroyed first: decoding ends before the project and its home go away.
    Decoder m_decoder;
};

// The clip shows its own frames in order, so position and content are the same.
int sameFrame(int frame) {
    return frame;
}

TEST_P(FrameAccess, FramesByNumberAfterSeeksBothWays) {
    const int last = GetParam().frames - 1;
    // Forward, far back, just before and on a key frame, repeated, the last one, the first.
    for (int number : {0, 37, 12, 99, 50, 49, 49, 100, 1, last, 60, 75, 30, 0}) {
        DecodedFrame* raw = nullptr;
        ASSERT_EQ(KNYDecodeVideoFrame(m_decoder.handle, kKNYPixelFormatRGBA, number, &raw), kKNYOk)
            << number;
        // Takes ownership before the checks, so the picture is freed on each way out of the loop
        // body.
        const Frame frame(raw);
        EXPECT_EQ(frame->frame_number, number);
        // 40 ms a frame: number 37 is at 1480 ms.
        EXPECT_EQ(frame->pts_ms, std::llround(number * 1000 / kRate));
        EXPECT_EQ(numberOf(*frame), expected(number)) << "asked for frame " << number;
        // 50 starts the second group of the MP4. Nothing is asserted about key frames for the
        // project.
        if (number == 50 && GetParam().name == "Mp4") {
            EXPECT_NE(frame->key_frame, 0);
        }
    }
    // Stepping on goes on from the frame asked for (a project renders 4 s at a time: this
    // crosses into its next piece).
    DecodedFrame* raw = nullptr;
    ASSERT_EQ(KNYDecodeVideoFrame(m_decoder.handle, kKNYPixelFormatRGBA, 94, &raw), kKNYOk);
    // The picture itself is not needed, just the position it leaves behind, so it is freed at
    // once.
    Frame(raw).reset();
    // In the MP4 this range also runs over the key frame at 100.
    for (int number = 95; number <= 105; ++number) {
        ASSERT_EQ(KNYDecodeVideoNext(m_decoder.handle, kKNYPixelFormatRGBA, &raw), kKNYOk);
        const Frame frame(raw);
        EXPECT_EQ(frame->frame_number, number);
        EXPECT_EQ(numberOf(*frame), expected(number));
    }
}

TEST_P(FrameAccess, PastTheEndAndBadNumbers) {
    const int frames = GetParam().frames;
    DecodedFrame* raw = nullptr;
    // Numbers count from 0, so the frame count itself is the first number past the end.
    EXPECT_EQ(KNYDecodeVideoFrame(m_decoder.handle, kKNYPixelFormatRGBA, frames, &raw),
              kKNYErrorEndOfStream);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(KNYDecodeVideoFrame(m_decoder.handle, kKNYPixelFormatRGBA, -1, &raw),
              kKNYErrorArgument);
    // Back from the end.
    ASSERT_EQ(KNYDecodeVideoFrame(m_decoder.handle, kKNYPixelFormatRGBA, frames - 2, &raw), kKNYOk);
    // The temporary Frame lives to the end of the full expression, so the pixels are read before
    // they are freed.
    EXPECT_EQ(numberOf(*Frame(raw)), expected(frames - 2));
    EXPECT_EQ(KNYDecodeVideoFrame(m_decoder.handle, 26, 3, &raw), kKNYErrorArgument);
    // A number that was not handed out as a handle must be refused.
    EXPECT_EQ(KNYDecodeVideoFrame(m_decoder.handle + 1000, kKNYPixelFormatRGBA, 3, &raw),
              kKNYErrorArgument);
}

TEST_P(FrameAccess, FrameOnScreenAtATime) {
    const double end = GetParam().frames / kRate;
    // A frame is on screen from its own time until the next one's: 0.039 * 25 = 0.975 gives frame
    // 0, 0.04 gives 1, and 0.999 still gives 24. A negative time gives the first frame, one past
    // the end gives none. -2 stands for the last frame, whose number differs between the two
    // sources.
    const struct {
        double seconds;
        int frame; // -1: none
    } cases[] = {
        {0.0, 0},  {0.039, 0},  {0.04, 1},        {2.01, 50},       {1.999, 49},
        {0.5, 12}, {3.3, 82},   {-1.0, 0},        {end - 0.01, -2}, {end + 0.05, -1},
        {1.0, 25}, {0.999, 24}, {end + 10.0, -1},
    };
    for (const auto& c : cases) {
        const int frame = c.frame == -2 ? GetParam().frames - 1 : c.frame;
        DecodedFrame* raw = nullptr;
        const int result =
            KNYDecodeVideoAtTime(m_decoder.handle, kKNYPixelFormatRGBA, c.seconds, &raw);
        // Wrapped before the result is looked at, so both branches below release whatever came
        // back.
        const Frame decoded(raw);
        if (frame < 0) {
            EXPECT_EQ(result, kKNYErrorEndOfStream) << c.seconds;
            continue;
        }
        ASSERT_EQ(result, kKNYOk) << c.seconds;
        EXPECT_EQ(decoded->frame_number, frame) << c.seconds;
        EXPECT_EQ(numberOf(*decoded), expected(frame)) << c.seconds;
    }
    DecodedFrame* raw = nullptr;
    // NaN compares false with everything, so a plain range check would not catch it.
    EXPECT_EQ(KNYDecodeVideoAtTime(m_decoder.handle, kKNYPixelFormatRGBA, std::nan(""), &raw),
              kKNYErrorArgument);
}

INSTANTIATE_TEST_SUITE_P(Sources, FrameAccess,
                         testing::Values(Source{"Mp4", kClipFrames, sameFrame},
                                         Source{"Project", kClipFrames + 25,
                                                NumberedProject::contentOf}),
                         [](const auto& info) { return info.param.name; });

// The values describe the project as one video: 110 + 25 = 135 frames at 25 a second last 5400 ms.
// The file size, however, is that of the project file and not of the clip it names.
TEST(ProjectInput, InfoDescribesTheRenderedPicture) {
    NumberedProject numbered;
    Decoder decoder;
    ASSERT_EQ(KNYStartDecode(numbered.path.c_str(), -1, 0, &decoder.handle), kKNYOk);
    KNYMediaInfo* info = nullptr;
    ASSERT_EQ(KNYGetMediaInfoFromHandle(decoder.handle, &info), kKNYOk);
    EXPECT_STREQ(info->format_name, "ktpj");
    EXPECT_EQ(info->width, 64);
    EXPECT_EQ(info->height, 48);
    EXPECT_DOUBLE_EQ(info->frame_rate, kRate);
    EXPECT_EQ(info->frame_count, kClipFrames + 25);
    EXPECT_EQ(info->duration_ms, 5400);
    EXPECT_EQ(info->video_stream_count, 1);
    EXPECT_EQ(info->file_size, int64_t(fs::file_size(numbered.path)));
    KNYFreeMediaInfo(info);
    // With a single video stream, index 1 names nothing.
    EXPECT_EQ(KNYStartDecode(numbered.path.c_str(), 1, 0, &decoder.handle), kKNYErrorArgument);
}

// A project that is not one, and one whose clip file is gone, do not open; an empty one opens
// without video.
TEST(ProjectInput, UnreadableProjectsDoNotOpen) {
    fixtures::TempHome home;
    const std::string clip = home.path() + "/clip.mp4";
    // A private copy, because it is deleted below and the fixture is used by other tests.
    fs::copy_file(numberedMp4(), clip);
    SSProjectHandle project = SS_CreateNewProject();
    ASSERT_EQ(
        SS_MainVideoTrack_InsertScene(project, 0, SS_VideoClip_New(clip.c_str(), 0, 0, -1.0, -1.0)),
        0);
    const std::string lost = home.path() + "/lost.ktpj";
    ASSERT_EQ(SS_SaveProject(project, lost.c_str()), 0);
    SS_CloseProject(project);
    // Removed after the save, so the project file itself is intact and the missing clip is the one
    // reason to refuse it.
    fs::remove(clip);
    const std::string garbage = home.path() + "/garbage.ktpj";
    fs::copy_file(fixtures::textFile(), garbage);
    for (const std::string& path : {lost, garbage, home.path() + "/absent.ktpj"}) {
        // Starts non-zero to prove that a failed open resets it.
        KNYHandle handle = 7;
        EXPECT_EQ(KNYStartDecode(path.c_str(), -1, 0, &handle), kKNYErrorOpen) << path;
        EXPECT_EQ(handle, 0u);
    }

    SSProjectHandle empty = SS_CreateNewProject();
    const std::string emptyPath = home.path() + "/empty.ktpj";
    ASSERT_EQ(SS_SaveProject(empty, emptyPath.c_str()), 0);
    SS_CloseProject(empty);
    Decoder decoder;
    // Opening succeeds here; the lack of video is reported by the decode calls instead.
    ASSERT_EQ(KNYStartDecode(emptyPath.c_str(), -1, 0, &decoder.handle), kKNYOk);
    DecodedFrame* raw = nullptr;
    EXPECT_EQ(KNYDecodeVideoNext(decoder.handle, kKNYPixelFormatRGBA, &raw), kKNYErrorNoVideo);
    EXPECT_EQ(KNYDecodeVideoFrame(decoder.handle, kKNYPixelFormatRGBA, 0, &raw), kKNYErrorNoVideo);
}

// Fields not set here are zero from the initialiser. Just the frame rate is taken from the record;
// the size comes from the caller and is the size the pictures are returned in, whatever the source
// has.
FrameDecodeParams previewParams(const SSVideoInfo& info, int width, int height) {
    FrameDecodeParams params{};
    params.kind = 15;
    params.width = width;
    params.height = height;
    params.pixel_format = kKNYPixelFormatRGBA;
    params.frame_rate = info.fFrameRate;
    params.audio_sample_rate = 44100;
    params.audio_channels = 2;
    params.audio_bits = 32;
    params.start_seconds = -1.0;
    params.end_seconds = -1.0;
    return params;
}

// The seek preview opens what SS_Project_GetVideoInfo names after a save, or a clip's base
// record, and asks for frames by number at the record's size.
TEST(SeekPreview, FramesOfAClipAndOfASavedProject) {
    NumberedProject numbered;
    // Copied by value, so the later calls on the project cannot change what the test compares.
    const SSVideoInfo projectInfo = *SS_Project_GetVideoInfo(numbered.project);
    ASSERT_STREQ(projectInfo.FileName, numbered.path.c_str());
    const SSVideoInfo clipInfo =
        *SS_VideoClip_GetBaseVideoInfo(SS_Track_GetItemHandle(numbered.project, 0, 0));
    // The clip is asked for at 32x24, half the size it was made in, so this case covers scaling
    // too. A flat grey keeps its brightness when scaled, so numberOf() still works.
    const struct {
        const char* name;
        SSVideoInfo info;
        int width, height;
        int total;
        int (*contentOf)(int);
    } cases[] = {
        {"project", projectInfo, 64, 48, kClipFrames + 25, NumberedProject::contentOf},
        {"clip", clipInfo, 32, 24, kClipFrames, sameFrame},
    };
    std::vector<uint8_t> audio(512000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameDecodeParams params = previewParams(c.info, c.width, c.height);
        KNYHandle handle = 0;
        ASSERT_EQ(KNX_StartFrameDecode(&c.info, -1, 0, &handle, &params), kKNYOk);
        EXPECT_EQ(KNX_GetTotalFrames(handle), c.total);
        // 120 % total gives 120 for the project, which lies in its second scene and shows clip
        // frame 35, and 10 for the clip's 110 frames. The order jumps back and forth on purpose.
        for (int number : {30, 5, 120 % c.total, c.total - 1, 0}) {
            uint8_t* rgba = nullptr;
            // Starts at 99 so that the 0 expected below must have been written by the call.
            int audioLength = 99;
            ASSERT_EQ(KNX_GetFrame(handle, number, &rgba, audio.data(), &audioLength), kKNYOk)
                << number;
            EXPECT_EQ(audioLength, 0);
            EXPECT_EQ(numberOf(rgba, c.width, c.height), c.contentOf(number)) << number;
        }
        uint8_t* rgba = nullptr;
        int audioLength = 0;
        EXPECT_EQ(KNX_GetFrame(handle, c.total, &rgba, audio.data(), &audioLength), kKNXNoFrame);
        EXPECT_EQ(KNX_GetFrame(handle, -3, &rgba, audio.data(), &audioLength), kKNXNoFrame);
        // A call that finds no frame must leave no picture pointer behind.
        EXPECT_EQ(rgba, nullptr);
        KNX_EndFrameDecode(handle);
        // An ended handle is an argument error, unlike a number out of range on a live handle,
        // which is merely no frame.
        EXPECT_EQ(KNX_GetFrame(handle, 0, &rgba, audio.data(), &audioLength), kKNXErrorArgument);
        // The count and the error code share one return value, so a caller has to check for the
        // code before using it as a count.
        EXPECT_EQ(KNX_GetTotalFrames(handle), kKNYErrorArgument);
    }
    KNYHandle handle = 0;
    FrameDecodeParams params = previewParams(clipInfo, 32, 24);
    // The format is checked at the start, before a handle is given out.
    params.pixel_format = 26;
    EXPECT_EQ(KNX_StartFrameDecode(&clipInfo, -1, 0, &handle, &params), kKNYErrorArgument);
    EXPECT_EQ(handle, 0u);
}

} // namespace
