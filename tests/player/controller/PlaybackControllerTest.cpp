// The controller against the real engine: the time window it passes and stops at, mute and
// volume as the sound device hears them, seeks by fraction, and the engine stopped with it.
#include "ControllerTestSupport.h"
#include "Fixtures.h"
#include "player.h"
#include "slideshow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace controllertest;

namespace {

// The engine is driven through free functions and shared by the whole process, so each test ends
// by stopping it. TearDown runs after the test body's locals, controllers included, are destroyed.
class PlaybackControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
    void TearDown() override { FFplay_stop(); }
};

TEST_F(PlaybackControllerTest, PlaysTheWindowAndStopsAtItsEnd) {
    const std::string file = lumaFileWithSound(9);
    ASSERT_FALSE(file.empty());
    KNXPlaybackController controller;
    RecordingDelegate delegate;
    controller.setDelegate(&delegate);
    controller.setM_mediaFile(QString::fromStdString(file));
    controller.setInfoWithStartTime(5.0, 2.0);
    EXPECT_EQ(controller.play(), 0);
    // The window reaches the engine as seconds with three decimals.
    EXPECT_EQ(controller.arguments(), (std::vector<std::string>{"-ss", "5.000", "-t", "2.000"}));

    // The window starts at 5/9 of the file, so a fraction of zero cannot come from a picture
    // inside it; it marks the reset after the end.
    ASSERT_TRUE(pumpUntil(
        [&] { return !delegate.progress.empty() && delegate.progress.back().fraction == 0.0; },
        10.0));
    EXPECT_EQ(delegate.progress.back().text, "00:00:00");
    EXPECT_EQ(FFplay_getState(), kPlayerStateNone);
    ASSERT_FALSE(delegate.positions.empty());
    const auto [first, last] =
        std::minmax_element(delegate.positions.begin(), delegate.positions.end());
    // At 10 fps the start may be early by one frame, 0.1 s. The last picture inside the window
    // lies at 6.9 s, so the bounds below show that playback got near the end without passing it.
    EXPECT_GE(*first, 4.9);
    EXPECT_LT(*last, 7.0);
    EXPECT_GT(*last, 6.5);
    // The fraction is of the whole input; the text carries milliseconds.
    const auto& middle = delegate.progress[delegate.progress.size() / 2];
    // 5/9 is about 0.556, so the limit is about 0.536. A fraction measured over the two-second
    // window would be near 0.5 at this middle report and fail.
    EXPECT_GT(middle.fraction, 5.0 / 9.0 - 0.02);
    EXPECT_TRUE(middle.text.startsWith(" 0:00:0")) << middle.text.toStdString();
    // A leading space and eleven characters in the form 0:00:05.000.
    EXPECT_EQ(middle.text.size(), 12);
}

TEST_F(PlaybackControllerTest, MuteSilencesTheSoundAndUnmuteRestoresIt) {
    // Declared before the controller so that it is destroyed after it: the controller's destructor
    // stops its playback while the device still exists.
    PeakRecordingDevice device;
    const std::string file = lumaFileWithSound(9);
    KNXPlaybackController controller;
    controller.setM_volume(80);
    controller.playFile(QString::fromStdString(file));
    // Counts the buffers from index `from` on that hold clear sound. The clamp keeps the start
    // iterator inside the vector when fewer buffers have been pulled.
    const auto loudBuffers = [&](size_t from) {
        const std::vector<int> peaks = device.peaks();
        return std::count_if(peaks.begin() + std::min(from, peaks.size()), peaks.end(),
                             [](int peak) { return peak > 1000; });
    };
    ASSERT_TRUE(pumpUntil([&] { return loudBuffers(0) >= 3; }, 5.0));
    // 80 percent of 128 is 102.4; a whole step of 102 reads back as 79.7, hence the tolerance of
    // 1.
    EXPECT_NEAR(controller.getVolume(), 80, 1); // the engine keeps SDL's 0..128 steps

    controller.setM_bMute(true);
    // getVolume() answers what is in effect, getM_volume() the setting that unmuting brings back.
    EXPECT_EQ(controller.getVolume(), 0);
    EXPECT_EQ(controller.getM_volume(), 80);
    // Let buffers mixed before the change play out, then listen.
    pumpUntil([] { return false; }, 0.3);
    const size_t mutedFrom = device.peaks().size();
    pumpUntil([&] { return device.peaks().size() >= mutedFrom + 5; }, 3.0);
    const std::vector<int> muted = device.peaks();
    // Without this check the all_of below would also pass on an empty range if the device had
    // stopped pulling.
    ASSERT_GE(muted.size(), mutedFrom + 5);
    EXPECT_TRUE(std::all_of(muted.begin() + mutedFrom, muted.end(), [](int p) { return p == 0; }));

    controller.setM_volume(60); // remembered while muted, not applied
    EXPECT_EQ(controller.getVolume(), 0);
    controller.setM_bMute(false);
    EXPECT_NEAR(controller.getVolume(), 60, 1);
    // Counting starts here so that the loud buffers from before the mute cannot satisfy the wait.
    const size_t unmutedFrom = device.peaks().size();
    EXPECT_TRUE(pumpUntil([&] { return loudBuffers(unmutedFrom) >= 3; }, 3.0));
}

TEST_F(PlaybackControllerTest, SeekToPositionGoesToThatFractionOfTheDuration) {
    const std::string file = fixtures::generate(
        "controller-60s.mkv",
        {"-f", "lavfi", "-i", "color=gray:s=32x24:r=5:d=60,format=yuv420p", "-c:v", "ffv1"});
    KNXPlaybackController controller;
    LumaTap tap;
    tap.attach(controller);
    controller.playFile(QString::fromStdString(file));
    // The seek multiplies its fraction by the duration, so the duration has to be known first.
    ASSERT_TRUE(pumpUntil([&] { return tap.count() > 2 && controller.duration() > 0; }, 5.0));
    EXPECT_NEAR(controller.duration(), 60.0, 0.3);
    controller.seekToPosition(0.5);
    // The controller answers the target, about 30 s, right after the request. The engine's own
    // position is checked separately below, since it may take time to get there.
    EXPECT_DOUBLE_EQ(controller.position(), controller.duration() * 0.5);
    EXPECT_TRUE(pumpUntil([] { return std::abs(FFplay_getPosition() - 30.0) < 0.5; }, 5.0))
        << FFplay_getPosition();
}

TEST_F(PlaybackControllerTest, ControllerGoneStopsItsPlayback) {
    const std::string file = lumaFileWithSound(9);
    {
        KNXPlaybackController controller;
        LumaTap tap;
        tap.attach(controller);
        controller.playFile(QString::fromStdString(file));
        ASSERT_TRUE(pumpUntil([&] { return tap.count() > 2; }, 5.0));
        // The tap is declared after the controller and so is destroyed before it; detaching it
        // keeps a late picture from reaching a dead object.
        controller.setFrameTap(nullptr);
    }
    // Read before TearDown calls FFplay_stop(), so the stop can only be the controller's own
    // doing.
    EXPECT_EQ(FFplay_getState(), kPlayerStateNone);
}

TEST_F(PlaybackControllerTest, AControllerWhosePlaybackWasReplacedStopsReporting) {
    const std::string file = lumaFileWithSound(9);
    KNXPlaybackController first;
    KNXPlaybackController second;
    RecordingDelegate firstDelegate;
    first.setDelegate(&firstDelegate);
    first.playFile(QString::fromStdString(file));
    ASSERT_TRUE(pumpUntil([&] { return !firstDelegate.positions.empty(); }, 5.0));
    second.playFile(QString::fromStdString(file));
    // Gives reports already on their way 0.2 s to arrive. The count taken after that must then
    // hold still for half a second while the second controller plays.
    pumpUntil([] { return false; }, 0.2);
    const size_t heard = firstDelegate.positions.size();
    pumpUntil([] { return false; }, 0.5);
    EXPECT_EQ(firstDelegate.positions.size(), heard);
    EXPECT_TRUE(second.isPlaying());
}

} // namespace

namespace {

// Builds a project with two three-second clips end to end on the main track, so the second starts
// near 3 s and the track ends near 6 s. The project is also set as the current one, which is how
// the controller finds it without being handed it.
class ControllerTimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        project = SS_CreateNewProject();
        ASSERT_TRUE(project);
        const std::string file = lumaFileWithSound(3);
        for (int scene = 0; scene < 2; ++scene) {
            SSClipHandle clip = SS_VideoClip_New(file.c_str(), 0, 0, -1.0, -1.0);
            ASSERT_TRUE(clip) << SS_GetLastError();
            ASSERT_EQ(SS_MainVideoTrack_InsertScene(project, scene, clip), 0) << SS_GetLastError();
        }
        SS_SetProjectHandle(nullptr, project);
    }
    void TearDown() override {
        // The provider is static and would outlast this test, so it is removed here.
        KNXPlaybackController::setTimelineCursorProvider(nullptr);
        // The current project is unset before it is closed, so that the setting never names a
        // closed project.
        SS_SetProjectHandle(nullptr, 0);
        SS_CloseProject(project);
    }
    SSProjectHandle project = 0;
};

TEST_F(ControllerTimelineTest, TakesTheWindowOfAClipOrFromTheCursorToTheEnd) {
    KNXPlaybackController controller;
    const int mainTrack = SS_SwfTrack_GetTrackIndex(project);
    // Clip indexes count from zero, so 1 is the second scene.
    ASSERT_TRUE(controller.setInfo(true, mainTrack, 1));
    const SSItemHandle second = SS_Track_GetItemHandle(project, mainTrack, 1);
    EXPECT_EQ(controller.fileInfo().type, 4);
    EXPECT_EQ(controller.fileInfo().clip, -1);
    EXPECT_FLOAT_EQ(controller.fileInfo().fStartTime, float(SS_Clip_GetStartTimeInTrack(second)));
    EXPECT_NEAR(controller.fileInfo().fStartTime, 3.0, 0.05);
    EXPECT_NEAR(controller.fileInfo().fDuration, 3.0, 0.05);

    // No such clip: type 0 and the window as it was.
    EXPECT_FALSE(controller.setInfoTimeline(true, mainTrack, 7));
    EXPECT_EQ(controller.fileInfo().type, 0);
    EXPECT_NEAR(controller.fileInfo().fStartTime, 3.0, 0.05);
    EXPECT_FALSE(controller.setInfoTimeline(true, mainTrack, -1));

    KNXPlaybackController::setTimelineCursorProvider([] { return 1.5; });
    controller.setMixInfo();
    EXPECT_EQ(controller.fileInfo().type, 4);
    EXPECT_FLOAT_EQ(controller.fileInfo().fStartTime, 1.5f);
    // With a track of about 6 s and the cursor at 1.5 s, about 4.5 s remain.
    EXPECT_NEAR(controller.fileInfo().fDuration, SS_Track_GetDuration(project, mainTrack) - 1.5,
                1e-4);
}

TEST_F(PlaybackControllerTest, AnInputTheEngineCannotOpenEndsAsStopped) {
    KNXPlaybackController controller;
    RecordingDelegate delegate;
    controller.setDelegate(&delegate);
    controller.playFile(QString::fromStdString(fixtures::textFile()));
    // Taken after playFile() so that changes made while starting do not count; the wait needs a
    // later one.
    const int started = delegate.statusChanges;
    EXPECT_TRUE(pumpUntil([&] { return delegate.statusChanges > started; }, 5.0));
    EXPECT_FALSE(controller.isPlaying());
    // A window played to its end reports a final fraction of zero; an input that never opened
    // reports no progress at all.
    EXPECT_TRUE(delegate.progress.empty());
}

} // namespace
