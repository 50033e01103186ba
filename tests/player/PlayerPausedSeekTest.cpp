// Seeks while paused after the playback has run for a while: exactly the picture whose time span
// holds the target, the target as the position, still paused; stepping and resuming go on from
// there, also from targets many pictures past a key frame of a reordering, frame-threaded codec
// and after a second seek made right after the first one's picture. On inputs that start at 0
// and later, with and without sound.
#include "PlayerTestSupport.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace playertest;

namespace {

constexpr double kFrameRate = 25.0;

struct PausedSeekInput {
    const char* name;
    std::string (*make)();
    bool sound;
};

const PausedSeekInput kInputs[] = {
    {"Matroska", lumaMkv, false},
    {"MatroskaWithSound", lumaMkvWithSound, true},
    {"TransportStream", lumaTransportStream, false},
    {"TransportStreamWithSound", lumaTransportStreamWithSound, true},
    // Decoding on from the one key frame to targets that are B-frames and P-frames.
    {"Mp4WithBFrames", lumaMp4WithBFrames, false},
    // A key frame every 2 s; the pictures come out of the codec two packets late.
    {"Mp4WithReferencedBFrames", lumaMp4WithReferencedBFrames, false},
    {"Mp4WithReferencedBFramesAndSound", lumaMp4WithReferencedBFramesAndSound, true},
};

// Targets far from the key frames at 0 s and 2 s (in the inputs with B-frames: an unreferenced
// B, a referenced B, a P, and a B two pictures before the end).
constexpr double kFarFromAKeyFrame[] = {1.64, 1.7, 3.46, 3.9};

void PrintTo(const PausedSeekInput& input, std::ostream* out) {
    *out << input.name;
}

// Where the first picture lies, in seconds from the start of the input (sound may start a
// little earlier than the pictures).
double firstPictureTime(const std::string& path) {
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0)
        return NAN;
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> owner(
        input, [](AVFormatContext* c) { avformat_close_input(&c); });
    if (avformat_find_stream_info(input, nullptr) < 0)
        return NAN;
    const int video = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0)
        return NAN;
    const AVStream* stream = input->streams[video];
    const int64_t inputStart = input->start_time == AV_NOPTS_VALUE ? 0 : input->start_time;
    const int64_t streamStart = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    return av_q2d(stream->time_base) * double(streamStart) - double(inputStart) / AV_TIME_BASE;
}

class PlayerPausedSeekTest : public ::testing::TestWithParam<PausedSeekInput> {
protected:
    void SetUp() override {
        m_path = GetParam().make();
        m_firstPicture = firstPictureTime(m_path);
        ASSERT_FALSE(std::isnan(m_firstPicture));
    }
    void TearDown() override { FFplay_stop(); }

    // The frame whose time span [n/25, (n+1)/25) holds `seconds`; the first before the start
    // and the last after the end.
    int frameAt(double seconds) const {
        const double frames = (seconds - m_firstPicture) * kFrameRate;
        return std::clamp(int(std::floor(frames + 1e-6)), 0, 99);
    }
    static int frameOf(const RecordedFrame& frame) { return frame.centerLuma() / 2; }

    // Plays about 0.3 s and pauses.
    void playThenPause() {
        ASSERT_EQ(startPlayback(m_path, {}, &m_recorder), 0);
        ASSERT_TRUE(m_recorder.waitForFrames(8, 5.0));
        ASSERT_EQ(FFplay_togglePause(), 0);
        ASSERT_EQ(FFplay_getState(), kPlayerStatePaused);
    }

    // A seek while paused: the target is the position at once, exactly one picture (the one at
    // the target) arrives, and the playback stays paused on the target.
    void seekWhilePaused(double seconds) {
        SCOPED_TRACE(seconds);
        m_recorder.clear();
        FFplay_seekTo(seconds);
        EXPECT_NEAR(FFplay_getPosition(), seconds, 1e-3);
        ASSERT_TRUE(m_recorder.waitForFrames(1, 5.0));
        // Time for any further picture or clock movement to show.
        waitUntil([] { return false; }, 0.25);
        const std::vector<RecordedFrame> frames = m_recorder.frames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frameOf(frames[0]), frameAt(seconds));
        EXPECT_NEAR(FFplay_getPosition(), seconds, 1e-3);
        EXPECT_EQ(FFplay_getState(), kPlayerStatePaused);
    }

    // A paused seek to `target`, then two steps: each shows the next picture and pauses again.
    void stepsGoOnFrom(double target) {
        ASSERT_NO_FATAL_FAILURE(seekWhilePaused(target));
        const int landed = frameAt(target);
        for (int step = 1; step <= 2; ++step) {
            SCOPED_TRACE(step);
            m_recorder.clear();
            FFplay_stepFrame();
            ASSERT_TRUE(m_recorder.waitForFrames(1, 5.0));
            ASSERT_TRUE(waitUntil([] { return FFplay_getState() == kPlayerStatePaused; }, 5.0));
            waitUntil([] { return false; }, 0.2);
            const std::vector<RecordedFrame> frames = m_recorder.frames();
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frameOf(frames[0]), landed + step);
            // The sound's time lags by up to two device buffers (still to be heard).
            const double lag = GetParam().sound ? 2 * m_device.bufferSeconds() : 0.0;
            const double position = FFplay_getPosition();
            EXPECT_GE(position, target - lag - 0.01);
            EXPECT_LT(position, target + 0.2 * step);
        }
    }

    // A paused seek to `target`, then a resume: the pictures go on from the next one in order,
    // and the playback's time follows them.
    void resumesInSyncFrom(double target) {
        ASSERT_NO_FATAL_FAILURE(seekWhilePaused(target));
        const int landed = frameAt(target);
        const int64_t pulledBefore = m_device.bytesPulled();
        m_recorder.clear();
        ASSERT_EQ(FFplay_togglePause(), 0);
        // From the resume on the position never goes back before the target nor loses its time.
        double lowest = INFINITY;
        bool timeLost = false;
        ASSERT_TRUE(waitUntil(
            [&] {
                const double position = FFplay_getPosition();
                timeLost = timeLost || std::isnan(position);
                lowest = std::min(lowest, position);
                return m_recorder.count() >= 5;
            },
            5.0));
        EXPECT_FALSE(timeLost);
        // The sound's time counts two device buffers as still to be heard; right after the first
        // callback only one is there, so it may read one buffer early for a moment.
        const double dip = GetParam().sound ? m_device.bufferSeconds() : 0.0;
        EXPECT_GE(lowest, target - dip - 0.01);
        // The picture shown and the playback's time agree from then on; with sound, its time is
        // the sound's.
        for (int sample = 0; sample < 5; ++sample) {
            SCOPED_TRACE(sample);
            const double position = FFplay_getPosition();
            const std::vector<RecordedFrame> frames = m_recorder.frames();
            const double shown = m_firstPicture + frameOf(frames.back()) / kFrameRate;
            EXPECT_GE(position, target - 0.05);
            EXPECT_NEAR(position, shown, 0.1);
            const size_t count = frames.size();
            ASSERT_TRUE(m_recorder.waitForFrames(count + 2, 5.0));
        }
        const std::vector<RecordedFrame> frames = m_recorder.frames();
        EXPECT_EQ(frameOf(frames.front()), landed + 1);
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_GT(frameOf(frames[i]), frameOf(frames[i - 1])) << "picture " << i;
        if (GetParam().sound) {
            EXPECT_GT(m_device.bytesPulled(), pulledBefore);
        }
    }

    std::string m_path;
    double m_firstPicture = 0.0;
    RealtimeAudioDevice m_device;
    FrameRecorder m_recorder; // outlives TearDown's stop
};

TEST_P(PlayerPausedSeekTest, ShowsTheFrameAtTheTargetAndReportsIt) {
    ASSERT_NO_FATAL_FAILURE(playThenPause());
    // Forward, backward, forward again, inside a frame's span, near the start, at the start and
    // at the very end.
    for (const double target : {2.0, 1.0, 3.0, 2.55, 0.3, 0.0, 3.99, 4.0})
        ASSERT_NO_FATAL_FAILURE(seekWhilePaused(target));
}

TEST_P(PlayerPausedSeekTest, StepsGoOnFromTheTarget) {
    ASSERT_NO_FATAL_FAILURE(playThenPause());
    ASSERT_NO_FATAL_FAILURE(stepsGoOnFrom(2.0));
}

TEST_P(PlayerPausedSeekTest, StepsGoOnFromTargetsFarFromAKeyFrame) {
    ASSERT_NO_FATAL_FAILURE(playThenPause());
    for (const double target : kFarFromAKeyFrame)
        ASSERT_NO_FATAL_FAILURE(stepsGoOnFrom(target));
}

TEST_P(PlayerPausedSeekTest, ResumePlaysOnFromTheTargetInSync) {
    ASSERT_NO_FATAL_FAILURE(playThenPause());
    ASSERT_NO_FATAL_FAILURE(resumesInSyncFrom(2.0));
}

TEST_P(PlayerPausedSeekTest, ResumePlaysOnFromATargetFarFromAKeyFrameInSync) {
    ASSERT_NO_FATAL_FAILURE(playThenPause());
    ASSERT_NO_FATAL_FAILURE(resumesInSyncFrom(kFarFromAKeyFrame[0]));
}

// A second seek made as soon as the first one's picture is there, while the decoder may still be
// getting back to where that picture was: only the second target's picture follows, and a step
// goes on from it.
TEST_P(PlayerPausedSeekTest, ASeekRightAfterAnotherLandsOnItsTarget) {
    ASSERT_NO_FATAL_FAILURE(playThenPause());
    struct SeekPair {
        double first;
        double second;
    };
    // Far back, one picture on, the same target again.
    for (const SeekPair pair : {SeekPair{3.7, 1.9}, SeekPair{1.9, 1.94}, SeekPair{1.7, 1.7}}) {
        SCOPED_TRACE(pair.second);
        m_recorder.clear();
        FFplay_seekTo(pair.first);
        ASSERT_TRUE(m_recorder.waitForFrames(1, 5.0));
        FFplay_seekTo(pair.second);
        ASSERT_TRUE(m_recorder.waitForFrames(2, 5.0));
        waitUntil([] { return false; }, 0.25);
        const std::vector<RecordedFrame> frames = m_recorder.frames();
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frameOf(frames[0]), frameAt(pair.first));
        EXPECT_EQ(frameOf(frames[1]), frameAt(pair.second));
        EXPECT_NEAR(FFplay_getPosition(), pair.second, 1e-3);
        EXPECT_EQ(FFplay_getState(), kPlayerStatePaused);
    }
    m_recorder.clear();
    FFplay_stepFrame();
    ASSERT_TRUE(m_recorder.waitForFrames(1, 5.0));
    ASSERT_TRUE(waitUntil([] { return FFplay_getState() == kPlayerStatePaused; }, 5.0));
    EXPECT_EQ(frameOf(m_recorder.frames().front()), frameAt(1.7) + 1);
}

INSTANTIATE_TEST_SUITE_P(Inputs, PlayerPausedSeekTest, ::testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
