// Stepping and accurate seeking over a clip whose every frame carries its own number in its
// brightness (key frames every 10 frames, B-frames in between), in MP4 and in Matroska, whose
// millisecond time stamps round the frame times.
#include "FrameDecoder.h"
#include "Fixtures.h"
#include "qxdec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Drives qxdec::FrameDecoder directly: open() first, then nextFrame() and seek() in turn. Reading
// the number back from the luma shows a wrong picture even when its time stamp is right. The
// fixture runs its tests on two containers with the same encoded pictures, so a difference between
// them comes from the container. The tests do not free the frames nextFrame() points them to.
constexpr int kFrameCount = 30;
constexpr double kFrameRate = 25.0;

// 1.2 s give 30 frames with luma 16 to 16 + 29 * 7 = 219. The encoding is lossy, but steps of 7
// leave room for an error of 3 before a number is misread.
std::string numberedMp4() {
    return fixtures::generate("qxdec-numbered.mp4",
                              {"-f", "lavfi", "-i",
                               "nullsrc=s=64x64:r=25:d=1.2,geq=lum='16+N*7':cb=128:cr=128", "-c:v",
                               "libx264", "-preset", "veryfast", "-qp", "4", "-g", "10", "-bf", "2",
                               "-pix_fmt", "yuv420p"});
}

// Copies the stream without encoding again, so the pictures equal the MP4's and just the
// container's time stamps differ.
std::string numberedMkv() {
    return fixtures::generate("qxdec-numbered.mkv", {"-i", numberedMp4(), "-c", "copy"});
}

// The frame number written into the picture's brightness.
int numberOf(const AVFrame& frame) {
    // Rows are linesize bytes apart, which can be more than the width because of padding.
    const int luma = frame.data[0][frame.linesize[0] * (frame.height / 2) + frame.width / 2];
    // Raw limited-range luma, so no range conversion is needed: 121 gives 105 / 7 = 15.
    return int(std::lround((luma - 16) / 7.0));
}

class FrameDecoderTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        const std::string path = GetParam() == "mp4" ? numberedMp4() : numberedMkv();
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(decoder.open(path, -1), kKNYOk);
        ASSERT_TRUE(decoder.hasVideo());
        ASSERT_NEAR(decoder.frameRate(), kFrameRate, 0.01);
    }

    // The number of the next frame, or -1 when there is none.
    int next() {
        // An error and the end of the stream both give -1; tests that must tell them apart call
        // nextFrame() themselves.
        const AVFrame* frame = nullptr;
        return decoder.nextFrame(frame) == kKNYOk ? numberOf(*frame) : -1;
    }

    qxdec::FrameDecoder decoder;
};

TEST_P(FrameDecoderTest, StepsThroughEveryFrameInOrder) {
    for (int expected = 0; expected < kFrameCount; ++expected) {
        const AVFrame* frame = nullptr;
        ASSERT_EQ(decoder.nextFrame(frame), kKNYOk) << "frame " << expected;
        EXPECT_EQ(numberOf(*frame), expected);
        // The tolerance covers rounding to a millisecond yet stays far below the 0.04 s between
        // frames.
        EXPECT_NEAR(decoder.frameSeconds(*frame), expected / kFrameRate, 0.0015);
    }
    const AVFrame* frame = nullptr;
    EXPECT_EQ(decoder.nextFrame(frame), kKNYErrorEndOfStream);
    // The end has to be reported again on a repeated call.
    EXPECT_EQ(decoder.nextFrame(frame), kKNYErrorEndOfStream);
}

TEST_P(FrameDecoderTest, SeekLandsOnTheFrameShownAtThatTime) {
    // Frame 15 is shown from 0.6 to 0.64 s, so 0.601 still means 15. Frames 5, 11 and 15 lie
    // between key frames, so decoding has to start earlier and drop pictures on the way.
    const struct {
        double seconds;
        int frame;
    } cases[] = {
        {0.6, 15}, {0.0, 0},   {1.0, 25}, {29 / kFrameRate, 29}, {0.601, 15}, // a rounding late
        {0.2, 5},  {0.44, 11}, {-1.0, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(decoder.seek(c.seconds), kKNYOk) << c.seconds;
        EXPECT_EQ(next(), c.frame) << "seek to " << c.seconds;
        // The step afterwards shows that the seek left the decoder in sequence; after the last
        // frame, 29, there is nothing.
        const int following = c.frame + 1 < kFrameCount ? c.frame + 1 : -1;
        EXPECT_EQ(next(), following) << "step after seek to " << c.seconds;
    }
}

TEST_P(FrameDecoderTest, SeeksAgainAfterTheEnd) {
    // Seeking past the 1.2 s is not an error in itself; the next read reports the end.
    ASSERT_EQ(decoder.seek(5.0), kKNYOk);
    EXPECT_EQ(next(), -1);
    ASSERT_EQ(decoder.seek(0.4), kKNYOk);
    EXPECT_EQ(next(), 10);
}

INSTANTIATE_TEST_SUITE_P(Containers, FrameDecoderTest, testing::Values("mp4", "mkv"));

TEST(FrameDecoder, FileWithoutVideoOpensButGivesNoFrames) {
    qxdec::FrameDecoder decoder;
    ASSERT_EQ(decoder.open(fixtures::audioOnly(), -1), kKNYOk);
    EXPECT_FALSE(decoder.hasVideo());
    const AVFrame* frame = nullptr;
    EXPECT_EQ(decoder.nextFrame(frame), kKNYErrorNoVideo);
    // Seeking gives the same error as reading, not a silent success.
    EXPECT_EQ(decoder.seek(1.0), kKNYErrorNoVideo);
}

TEST(FrameDecoder, RefusesAStreamThatIsNotVideo) {
    qxdec::FrameDecoder decoder;
    EXPECT_EQ(decoder.open(fixtures::videoWithAudio(), 1), kKNYErrorArgument);
    EXPECT_EQ(decoder.open(fixtures::videoWithAudio(), 7), kKNYErrorArgument);
    // The same object must still open a valid stream after two refusals.
    EXPECT_EQ(decoder.open(fixtures::videoWithAudio(), 0), kKNYOk);
}

} // namespace
