// Seeking while paused and playing a window in a loop, on inputs that start at 0 and later.
#include "PlayerTestSupport.h"

#include "DemuxThread.h"
#include "VideoState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace playertest;

namespace {

class PlayerSeekTest : public ::testing::TestWithParam<std::string (*)()> {
protected:
    void TearDown() override { FFplay_stop(); }
    FrameRecorder recorder; // outlives TearDown's stop
};

// Waits for the picture of a paused seek and for the playback to pause again.
void seekWhilePaused(FrameRecorder& recorder, double seconds, size_t expectedFrames) {
    FFplay_seekTo(seconds);
    ASSERT_TRUE(recorder.waitForFrames(expectedFrames, 5.0));
    ASSERT_TRUE(waitUntil([] { return FFplay_getState() == kPlayerStatePaused; }, 5.0));
}

TEST_P(PlayerSeekTest, PausedSeeksDeliverExactlyThePictureAtTheTarget) {
    ASSERT_EQ(startPlayback(GetParam()(), {}, &recorder), 0);
    ASSERT_EQ(FFplay_togglePause(), 0);
    ASSERT_TRUE(waitForOpen());
    recorder.clear();
    seekWhilePaused(recorder, 2.0, 1);
    seekWhilePaused(recorder, 1.0, 2);
    const std::vector<RecordedFrame> frames = recorder.frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].centerLuma(), 100); // frame 50
    EXPECT_EQ(frames[1].centerLuma(), 50);  // frame 25
    // The position is the target, counted from the start of the input (not the stream's own
    // time, 12.4 s).
    EXPECT_NEAR(FFplay_getPosition(), 1.0, 1e-3);
}

// The first picture delivered after `since` frames whose luma satisfies `wanted`.
int firstLumaAfter(FrameRecorder& recorder, size_t since, bool (*wanted)(int)) {
    int found = -1;
    waitUntil(
        [&] {
            const std::vector<RecordedFrame> frames = recorder.frames();
            for (size_t i = since; i < frames.size(); ++i)
                if (wanted(frames[i].centerLuma())) {
                    found = frames[i].centerLuma();
                    return true;
                }
            return false;
        },
        5.0);
    return found;
}

TEST_P(PlayerSeekTest, SeeksWhilePlayingLandOnTheTarget) {
    ASSERT_EQ(startPlayback(GetParam()(), {}, &recorder), 0);
    ASSERT_TRUE(recorder.waitForFrames(3, 5.0));
    FFplay_seekTo(3.0);
    // Forward seeks land at or after the target (frame 75), on the next place the input can
    // seek to.
    const int landed = firstLumaAfter(recorder, 0, [](int luma) { return luma >= 140; });
    EXPECT_GE(landed, 150);
    EXPECT_LE(landed, 200);
    ASSERT_TRUE(waitUntil([] { return FFplay_getPosition() >= 3.0; }, 5.0));
    // Back by about one second (the transport stream seeks by bytes at its bit rate).
    const double from = FFplay_getPosition();
    const size_t since = recorder.count();
    FFplay_seekBy(-1.0);
    const int luma = firstLumaAfter(recorder, since, [](int l) { return l < 140; });
    EXPECT_NEAR(luma, 2 * 25 * (from - 1.0), 25);
}

TEST_P(PlayerSeekTest, LoopedWindowStaysInsideAndWraps) {
    ASSERT_EQ(startPlayback(GetParam()(), {"-ss", "1", "-t", "1", "-loop", "0"}, &recorder), 0);
    // A little more than one pass through the 25 frames of the window.
    ASSERT_TRUE(recorder.waitForFrames(40, 10.0));
    const std::vector<RecordedFrame> frames = recorder.frames();
    bool wrapped = false;
    for (size_t i = 0; i < frames.size(); ++i) {
        const int luma = frames[i].centerLuma();
        EXPECT_GE(luma, 50) << "frame " << i;  // not before 1 s
        EXPECT_LE(luma, 100) << "frame " << i; // not after 2 s
        if (i > 0 && luma < frames[i - 1].centerLuma())
            wrapped = true;
    }
    EXPECT_TRUE(wrapped);
}

INSTANTIATE_TEST_SUITE_P(Inputs, PlayerSeekTest, ::testing::Values(lumaMkv, lumaTransportStream),
                         [](const auto& info) {
                             return info.index == 0 ? "Matroska" : "TransportStream";
                         });

struct VideoStateDeleter {
    void operator()(qkplayer::VideoState* vs) const { qkplayer::destroyVideoState(vs); }
};
using VideoStatePtr = std::unique_ptr<qkplayer::VideoState, VideoStateDeleter>;

TEST(SeekRequestTest, ASecondRequestWhileOneIsPendingIsIgnored) {
    VideoStatePtr vs(qkplayer::createVideoState(qkplayer::PlayerOptions{}, 1));
    ASSERT_NE(vs, nullptr);
    qkplayer::requestSeek(*vs, 2000000, 1000000, false);
    qkplayer::requestSeek(*vs, 7000, 70, true);
    EXPECT_EQ(vs->seekRequest.load(), qkplayer::kSeekPending);
    EXPECT_EQ(vs->seekTarget, 2000000);
    EXPECT_EQ(vs->seekDistance, 1000000);
    EXPECT_EQ(vs->seekFlags, 0);
}

// The control calls and the read thread's loop request seeks at the same time: one request wins
// whole, never a mix of two.
TEST(SeekRequestTest, ConcurrentRequestsRecordOneWhole) {
    VideoStatePtr vs(qkplayer::createVideoState(qkplayer::PlayerOptions{}, 1));
    ASSERT_NE(vs, nullptr);
    for (int round = 0; round < 300; ++round) {
        vs->seekRequest.store(qkplayer::kSeekNone);
        std::atomic<bool> go{false};
        std::vector<std::thread> requesters;
        for (int64_t k = 1; k <= 4; ++k)
            requesters.emplace_back([&, k] {
                while (!go.load()) {
                }
                qkplayer::requestSeek(*vs, k * 1000000, k, false);
            });
        go.store(true);
        for (std::thread& t : requesters)
            t.join();
        ASSERT_EQ(vs->seekRequest.load(), qkplayer::kSeekPending);
        ASSERT_EQ(vs->seekTarget, vs->seekDistance * 1000000) << "round " << round;
        ASSERT_EQ(vs->lastSeekTarget.load(), vs->seekTarget) << "round " << round;
    }
}

TEST(SeekWindowTest, DistanceOpensOneSide) {
    struct Case {
        int64_t target;
        int64_t distance;
        int64_t min;
        int64_t max;
    };
    const Case cases[] = {
        {5000000, 0, INT64_MIN, INT64_MAX},
        {5000000, 1000000, 4000002, INT64_MAX},  // forward from 4 s: after where it was
        {5000000, -1000000, INT64_MIN, 5999998}, // backward from 6 s
        {5000000, 1, 5000000, INT64_MAX},        // the target always lies inside the window
        {5000000, -1, INT64_MIN, 5000000},
    };
    for (const Case& c : cases) {
        const qkplayer::SeekWindow w = qkplayer::seekWindow(c.target, c.distance);
        EXPECT_EQ(w.min, c.min);
        EXPECT_EQ(w.target, c.target);
        EXPECT_EQ(w.max, c.max);
    }
}

TEST(PlayRangeTest, PacketsBeyondStartPlusDurationAreOutside) {
    const AVRational ms = {1, 1000};
    struct Case {
        int64_t packetMs;
        int64_t streamStartMs;
        int64_t ssUs;
        int64_t tUs;
        bool inside;
    };
    const Case cases[] = {
        {99000, 0, INT64_MIN, INT64_MIN, true}, // no duration: everything
        {2000, 0, 1000000, 1000000, true},      // exactly at the end
        {2040, 0, 1000000, 1000000, false},
        {13400, 11400, 1000000, 1000000, true}, // counted from the stream's start
        {13500, 11400, 1000000, 1000000, false},
        {900, AV_NOPTS_VALUE, INT64_MIN, 1000000, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qkplayer::packetInPlayRange(c.packetMs, c.streamStartMs, ms, c.ssUs, c.tUs),
                  c.inside)
            << c.packetMs;
}

} // namespace
