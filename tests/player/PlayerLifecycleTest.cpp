// Start, stop, states, volume and probing through the control interface.
#include "PlayerTestSupport.h"

#include "../support/Fixtures.h"
#include "PlaybackSource.h"
#include "PlayerGlobals.h"
#include "PlayerInputName.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace playertest;

namespace {

// Drives the player through its control functions and checks return values, the state and the
// pictures that reach a FrameRecorder. Those functions take no handle, so the tests share one
// current playback, and TearDown stops it even when a failed assertion leaves a test early. A
// start can return before the input is open, which is why the tests wait with a time limit for
// what depends on it. The input-name and probe tests need no playback and do without the fixture.
class PlayerLifecycleTest : public ::testing::Test {
protected:
    void TearDown() override { FFplay_stop(); }
    // Members outlive TearDown's stop, so no picture reaches a recorder that is gone.
    FrameRecorder recorder;
    FrameRecorder second;
};

TEST_F(PlayerLifecycleTest, InputsThatCannotPlayEndInStateOne) {
    const std::string inputs[] = {fixtures::fixtureDir() + "/no-such-file.mkv",
                                  fixtures::textFile(), fixtures::emptyFile()};
    for (const std::string& path : inputs) {
        SCOPED_TRACE(path);
        recorder.clear();
        // The start itself succeeds even for a missing file; the failure shows only later, as the
        // state going back to none.
        EXPECT_EQ(startPlayback(path, {}, &recorder), 0);
        EXPECT_TRUE(waitUntil([] { return FFplay_getState() == kPlayerStateNone; }, 5.0));
        EXPECT_EQ(recorder.count(), 0u);
    }
}

TEST_F(PlayerLifecycleTest, PlaysPausesResumesAndFinishes) {
    ASSERT_EQ(startPlayback(fixtures::videoWithAudio(1.0), {}, &recorder), 0);
    EXPECT_EQ(FFplay_getState(), kPlayerStatePlaying);
    // One picture has to be there before the pause, and frames().front() below relies on the
    // recorder not being empty.
    ASSERT_TRUE(recorder.waitForFrames(1, 5.0));
    ASSERT_EQ(FFplay_togglePause(), 0);
    EXPECT_EQ(FFplay_getState(), kPlayerStatePaused);
    ASSERT_EQ(FFplay_togglePause(), 0);
    EXPECT_EQ(FFplay_getState(), kPlayerStatePlaying);
    EXPECT_TRUE(waitUntil([] { return FFplay_getState() == kPlayerStateFinished; }, 10.0));
    EXPECT_NEAR(FFplay_getDuration(), 1.0, 0.1);
    const RecordedFrame frame = recorder.frames().front();
    EXPECT_EQ(frame.width, 320);
    EXPECT_EQ(frame.height, 240);
    // Planar 4:2:0: 76800 bytes of luma plus two quarter-size chroma planes of 19200 each make
    // 115200.
    EXPECT_EQ(frame.bufferSize, 320 * 240 * 3 / 2);
}

TEST_F(PlayerLifecycleTest, ControlCallsWithoutPlaybackAnswerMinusOne) {
    FFplay_stop();
    EXPECT_EQ(FFplay_getState(), kPlayerStateNone);
    EXPECT_EQ(FFplay_getVolume(), -1);
    EXPECT_EQ(FFplay_setVolume(50), -1);
    EXPECT_EQ(FFplay_togglePause(), -1);
    EXPECT_EQ(FFplay_getPosition(), -1);
    EXPECT_EQ(FFplay_getDuration(), -1);
    EXPECT_EQ(FFplay_seekTo(1.0), -1);
    FFplay_seekBy(1.0);
    FFplay_stepFrame();
    EXPECT_EQ(FFplay_getState(), kPlayerStateNone);
}

TEST_F(PlayerLifecycleTest, VolumeIsKeptOnTheMixingScale) {
    ASSERT_EQ(startPlayback(fixtures::audioOnly(2.0), {}, nullptr), 0);
    struct Case {
        int percent;
        int readBack;
    };
    // The volume is stored in whole steps of SDL's 0 to 128 mixing scale, so reading it back can
    // lose a percent: 33 becomes 33 * 128 / 100 = 42, and 42 * 100 / 128 gives 32. 50 is exactly
    // 64 and survives.
    const Case cases[] = {{50, 50}, {33, 32}, {100, 100}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(FFplay_setVolume(c.percent), c.percent);
        EXPECT_EQ(FFplay_getVolume(), c.readBack);
    }
}

TEST_F(PlayerLifecycleTest, AStartStopsTheOldPlaybackBeforeItReturns) {
    FrameRecorder& first = recorder;
    ASSERT_EQ(startPlayback(lumaMkv(), {}, &first), 0);
    ASSERT_TRUE(first.waitForFrames(2, 5.0));
    ASSERT_EQ(startPlayback(lumaMkv(), {}, &second), 0);
    // Taken after the second start has returned: one further picture in the first recorder would
    // mean that the old playback outlived that start. Waiting for five new pictures gives it time
    // to show.
    const size_t oldCount = first.count();
    ASSERT_TRUE(second.waitForFrames(5, 5.0));
    EXPECT_EQ(first.count(), oldCount);
}

TEST_F(PlayerLifecycleTest, ManyQuickStartsAndStopsDoNotHang) {
    const std::string path = fixtures::videoWithAudio(1.0);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(startPlayback(path, {}, &recorder), 0);
        // Odd rounds stop explicitly; even ones leave the playback running, so the next start has
        // to replace it while it may still be opening.
        if (i % 2)
            FFplay_stop();
    }
    // The last playback still runs normally.
    recorder.clear();
    ASSERT_EQ(startPlayback(path, {}, &recorder), 0);
    EXPECT_TRUE(recorder.waitForFrames(3, 5.0));
    FFplay_stop();
    EXPECT_EQ(FFplay_getState(), kPlayerStateNone);
}

TEST_F(PlayerLifecycleTest, AStaleQuitEventLeavesTheRunningPlayback) {
    ASSERT_EQ(startPlayback(lumaMkv(), {}, &recorder), 0);
    ASSERT_TRUE(recorder.waitForFrames(1, 5.0));
    qkplayer::VideoState* running = nullptr;
    {
        qkplayer::SdlLock lock(qkplayer::gPlayerMutex);
        running = qkplayer::gCurrentVideoState;
    }
    ASSERT_NE(running, nullptr);
    // The quit of an earlier playback whose memory the running one now uses.
    SDL_Event event = {};
    event.type = qkplayer::kQuitEvent;
    event.user.type = qkplayer::kQuitEvent;
    // The pointer matches the running playback and only the serial is one behind, so a handler
    // that compared the pointer alone would end the wrong playback.
    event.user.code = running->playbackSerial - 1;
    event.user.data1 = running;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
    // The event thread handles queued events before its next picture.
    const size_t before = recorder.count();
    ASSERT_TRUE(recorder.waitForFrames(before + 2, 5.0));
    EXPECT_EQ(FFplay_getState(), kPlayerStatePlaying);
}

TEST_F(PlayerLifecycleTest, PositionAndDurationFollowTheInput) {
    ASSERT_EQ(startPlayback(lumaTransportStream(), {}, &recorder), 0);
    // The duration is known only once the input is open, which may be after the start has
    // returned.
    ASSERT_TRUE(waitForOpen());
    EXPECT_NEAR(FFplay_getDuration(), 4.0, 0.1);
    ASSERT_TRUE(recorder.waitForFrames(3, 5.0));
    // Counted from the start of the input, not from the stream's own clock (which starts at 11.4).
    const double position = FFplay_getPosition();
    EXPECT_GE(position, 0.0);
    // Three pictures are about 0.12 s of play, so the limit leaves room for a slow machine and
    // still catches a position on the 11.4 s clock.
    EXPECT_LT(position, 2.0);
}

TEST_F(PlayerLifecycleTest, BadArgumentsAreErrorsNotTheEndOfTheProcess) {
    // In order: a value that is no number, one that is no time, an option without its value, a
    // stray second input and an unknown option.
    const std::vector<std::vector<std::string>> cases = {
        {"-loop", "many"}, {"-ss", "soon"}, {"-t"}, {"second-input.mkv"}, {"-no-such-option", "1"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        // Bad arguments fail in the start call itself, unlike an unplayable input, for which it
        // returns 0.
        EXPECT_LT(startPlayback(lumaMkv(), args, nullptr), 0);
        EXPECT_EQ(FFplay_getState(), kPlayerStateNone);
    }
}

TEST_F(PlayerLifecycleTest, TakesMoreThanEightLongArguments) {
    // Ten arguments, one far longer than 255 bytes: the rotation window passes graphs like this.
    std::string longGraph = "scale=160:120";
    // Adds a 5-character no-op filter to the 13 characters of the scale: 78 rounds give 403.
    while (longGraph.size() < 400)
        longGraph += ",null";
    const std::vector<std::string> args = {"-ss", "0.5", "-t",      "1",   "-loop",
                                           "1",   "-vf", longGraph, "-vf", "null"};
    ASSERT_EQ(startPlayback(lumaMkv(), args, &recorder), 0);
    ASSERT_TRUE(recorder.waitForFrames(1, 5.0));
    EXPECT_EQ(recorder.frames().front().width, 160);
}

// A path gets the file: prefix unless it already starts with a protocol that is let through, here
// file:, pipe: and https:. Without the prefix FFmpeg would take the start of a name such as
// concat:a.mkv|b.mkv for a protocol and not open the file of that name.
TEST(PlayerInputNameTest, LocalPathsCanNotNameAProtocol) {
    const struct {
        const char* path;
        const char* opened;
    } cases[] = {
        {"/media/clip.mkv", "file:/media/clip.mkv"},
        {"concat:a.mkv|b.mkv", "file:concat:a.mkv|b.mkv"},
        {"subfile,,start,0,end,9,,:clip.mkv", "file:subfile,,start,0,end,9,,:clip.mkv"},
        {"/media/http://clip.mkv", "file:/media/http://clip.mkv"},
        {"file:/media/clip.mkv", "file:/media/clip.mkv"},
        {"pipe:", "pipe:"},
        {"https://example.org/clip.mkv", "https://example.org/clip.mkv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qkplayer::playerInputName(c.path), c.opened) << c.path;
}

TEST_F(PlayerLifecycleTest, ProjectFilesAreRefusedWithoutTheProjectSource) {
    // The extension decides, in any letter case; the same letters as the base name do not count.
    EXPECT_TRUE(qkplayer::isProjectSourcePath("/work/Film.KTPJ"));
    EXPECT_FALSE(qkplayer::isProjectSourcePath("/work/ktpj.mkv"));
    EXPECT_LT(startPlayback("/work/Film.ktpj", {}, &recorder), 0);
    EXPECT_EQ(FFplay_getState(), kPlayerStateNone);
}

struct ProbeCase {
    const char* name;
    std::string (*path)();
    int result;
    const char* videoCodec;
    const char* audioCodec;
    double frameRate;
    int width;
    int height;
    int channels;
};

TEST(PlayerProbeTest, SummarisesFiles) {
    // An absent stream shows as an empty codec name and zeros. Cover art counts as video with a
    // size but a frame rate of 0, and 65 x 49 is reported uncropped, whereas playback delivers 64
    // x 48.
    const ProbeCase cases[] = {
        {"video and audio", [] { return fixtures::videoWithAudio(2.0); }, 0, "h264", "aac", 25, 320,
         240, 2},
        {"audio only", [] { return fixtures::audioOnly(2.0); }, 0, "", "pcm_s16le", 0, 0, 0, 2},
        {"mp3 with cover", mp3WithCover, 0, "mjpeg", "mp3float", 0, 32, 32, 1},
        {"odd size", oddSizedVideo, 0, "ffv1", "", 25, 65, 49, 0},
        {"text", fixtures::textFile, -1, "", "", 0, 0, 0, 0},
        {"missing", [] { return fixtures::fixtureDir() + "/missing.mp4"; }, -1, "", "", 0, 0, 0, 0},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerAVInfo info = {};
        const std::string path = c.path();
        snprintf(info.filename, sizeof info.filename, "%s", path.c_str());
        ASSERT_EQ(FFplay_probeFile(&info), c.result);
        // The name has to survive the call, also a failed one; this would also catch a path cut
        // short by snprintf.
        EXPECT_STREQ(info.filename, path.c_str());
        if (c.result != 0)
            continue;
        EXPECT_STREQ(info.video_codec, c.videoCodec);
        EXPECT_STREQ(info.audio_codec, c.audioCodec);
        EXPECT_EQ(info.video_framerate, c.frameRate);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.audio_channels, c.channels);
        EXPECT_GT(info.filesize, 0);
        if (c.width) {
            EXPECT_DOUBLE_EQ(info.aspectratio, double(c.width) / c.height);
        }
    }
}

} // namespace
