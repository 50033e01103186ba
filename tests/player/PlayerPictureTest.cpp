// The pictures the frame callback receives: even sizes, rotation, the caller's filters and
// size changes.
#include "PlayerTestSupport.h"

#include "../support/Fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using namespace playertest;

namespace {

// Plays short clips and checks the size, buffer length and luma of the pictures handed to the
// frame callback. firstFrame starts a playback, waits for one picture, stops again and returns
// that picture; tests that follow a playback further start it themselves. For rotation, the
// expected marker corner comes from ffmpeg's own output for the same file, so the test fixes no
// turning direction of its own.
class PlayerPictureTest : public ::testing::Test {
protected:
    void TearDown() override { FFplay_stop(); }
    FrameRecorder recorder; // outlives TearDown's stop

    // Uses EXPECT because gtest's ASSERT macros cannot leave a function that returns a value.
    // Without a picture the result is an empty RecordedFrame, so the callers' size checks fail
    // instead of front() reading an empty list.
    RecordedFrame firstFrame(const std::string& path, const std::vector<std::string>& args = {}) {
        recorder.clear();
        EXPECT_EQ(startPlayback(path, args, &recorder), 0);
        EXPECT_TRUE(recorder.waitForFrames(1, 5.0));
        FFplay_stop();
        return recorder.count() ? recorder.frames().front() : RecordedFrame{};
    }
};

TEST_F(PlayerPictureTest, OddSizesAreCroppedToEven) {
    const RecordedFrame frame = firstFrame(oddSizedVideo());
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.height, 48);
    EXPECT_EQ(frame.bufferSize, 64 * 48 * 3 / 2);
}

TEST_F(PlayerPictureTest, CallerFiltersRun) {
    const RecordedFrame frame = firstFrame(lumaMkv(), {"-vf", "scale=160:120"});
    EXPECT_EQ(frame.width, 160);
    EXPECT_EQ(frame.height, 120);
}

TEST_F(PlayerPictureTest, AFilterGraphThatFailsEndsThePlayback) {
    // The unknown filter does not fail the start, which returns 0; the playback then ends by
    // itself without having delivered a picture.
    ASSERT_EQ(startPlayback(lumaMkv(), {"-vf", "nosuchfilter=1"}, &recorder), 0);
    EXPECT_TRUE(waitUntil([] { return FFplay_getState() == kPlayerStateNone; }, 5.0));
    EXPECT_EQ(recorder.count(), 0u);
}

// Where the white marker ends up: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
int markerCorner(const RecordedFrame& f) {
    const int corners[4][2] = {
        {2, 2}, {f.width - 3, 2}, {2, f.height - 3}, {f.width - 3, f.height - 3}};
    int found = -1;
    // One bright corner gives its number, none leaves -1, and a second one turns the result into
    // -2, which further ones keep. Both negative values fail the caller's check.
    for (int i = 0; i < 4; ++i)
        if (f.lumaAt(corners[i][0], corners[i][1]) > 200)
            found = found == -1 ? i : -2;
    return found;
}

// The first picture as ffmpeg itself shows the file (it rotates by the display matrix too).
RecordedFrame referenceFrame(const std::string& path) {
    std::string y4m;
    fixtures::runProgram({QK_FFMPEG_PROGRAM, "-v", "error", "-i", path, "-frames:v", "1",
                          "-pix_fmt", "yuv420p", "-f", "yuv4mpegpipe", "-"},
                         &y4m);
    RecordedFrame f;
    const size_t w = y4m.find(" W");
    const size_t h = y4m.find(" H");
    const size_t data = y4m.find("FRAME\n");
    if (w == std::string::npos || h == std::string::npos || data == std::string::npos)
        return f;
    f.width = std::atoi(y4m.c_str() + w + 2);
    f.height = std::atoi(y4m.c_str() + h + 2);
    // Skips the 6 bytes of the frame marker; the luma plane comes first after it, width * height
    // bytes without padding, and is all that is copied.
    const size_t start = data + 6;
    if (y4m.size() < start + size_t(f.width * f.height))
        return RecordedFrame{};
    f.luma.assign(y4m.begin() + long(start),
                  y4m.begin() + long(start + size_t(f.width * f.height)));
    return f;
}

TEST_F(PlayerPictureTest, RotationFollowsTheDisplayMatrix) {
    struct Case {
        int degrees;
        int width;
        int height;
    };
    const Case cases[] = {{90, 48, 64}, {180, 64, 48}, {270, 48, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const std::string path = rotatedVideo(c.degrees);
        const RecordedFrame frame = firstFrame(path);
        EXPECT_EQ(frame.width, c.width);
        EXPECT_EQ(frame.height, c.height);
        const RecordedFrame reference = referenceFrame(path);
        // Also stops the test when ffmpeg gave no usable output: the reference is then 0 wide, and
        // markerCorner would read outside it.
        ASSERT_EQ(reference.width, c.width);
        const int expected = markerCorner(reference);
        ASSERT_GE(expected, 0);
        EXPECT_NE(expected, 0); // the marker moved away from the top-left corner
        EXPECT_EQ(markerCorner(frame), expected);
    }
}

TEST_F(PlayerPictureTest, SizeChangeMidStreamDeliversBothSizes) {
    ASSERT_EQ(startPlayback(sizeChangingVideo(), {}, &recorder), 0);
    // 15 pictures of each size; late ones may be dropped, but never the first or the last.
    ASSERT_TRUE(waitUntil(
        [this] {
            const std::vector<RecordedFrame> frames = recorder.frames();
            return !frames.empty() && frames.back().width == 80;
        },
        10.0));
    std::set<std::pair<int, int>> sizes;
    for (const RecordedFrame& f : recorder.frames()) {
        sizes.insert({f.width, f.height});
        EXPECT_EQ(f.bufferSize, f.width * f.height * 3 / 2);
    }
    // The set drops repeats, so equality means that both sizes arrived and no third one, such as
    // an old width with a new height.
    EXPECT_EQ(sizes, (std::set<std::pair<int, int>>{{64, 48}, {80, 60}}));
}

TEST_F(PlayerPictureTest, CoverArtOfAnAudioFileIsShown) {
    const RecordedFrame frame = firstFrame(mp3WithCover());
    EXPECT_EQ(frame.width, 32);
    EXPECT_EQ(frame.height, 32);
}

} // namespace
