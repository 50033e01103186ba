// The real media player window under X, driven with QTest: a file chosen through the scripted
// panel and one dropped as text/uri-list play; the time label runs; a click in the middle of the
// position slider shows that frame; pause, step, mute and volume; bad files give the alert and
// leave the window idle; closing stops the engine. Frame n of the fixture has luma 2n (10 fps).
#include "ControllerTestSupport.h"
#include "Fixtures.h"
#include "MediaPlayerConcern.h"
#include "MediaPlayerLaunchEntry.h"
#include "PlayerTestSupport.h"
#include "QRKMediaPlayerWindowController.h"
#include "QRKPlayerWindowController.h"
#include "Screenshot.h"
#include "ScriptedDialogService.h"
#include "TempDir.h"
#include "player.h"
#include "ui_QRKMediaPlayerWindowController.h"
#include "window/QRKNExtensionWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using controllertest::ensureApplication;

// Waiting runs the event loop, so work queued for the GUI thread goes on between checks. The
// condition is asked once more at the end, so one that came true during the last wait still
// counts.
bool pumpUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

// FFV1 is lossless, so each frame keeps its exact luma and tests can name a frame by it. Six
// seconds at 10 fps are frames 0 to 59, with luma 0 to 118, which stays clear of the 8-bit limit.
// A lossy codec here would break the exact comparisons.
std::string lumaVideo640() {
    return fixtures::generate(
        "player-window-640x360.mkv",
        {"-f", "lavfi", "-i",
         "color=black:s=640x360:r=10:d=6,format=yuv420p,geq=lum='2*N':cb=128:cr=128", "-f", "lavfi",
         "-i", "sine=frequency=440:sample_rate=48000:duration=6", "-c:v", "ffv1", "-c:a",
         "pcm_s16le", "-ac", "2", "-shortest"});
}

class MediaPlayerWindowTest : public ::testing::Test {
protected:
    // The tap is attached before any file is played, so it sees the first frame too. Exposure is
    // asserted because the tests click into the window.
    void SetUp() override {
        ensureApplication();
        player = std::make_unique<QRKMediaPlayerWindowController>();
        tap.attach(player->playback());
        player->window()->move(40, 40);
        player->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(player->window()));
    }
    // The engine is reached through free functions and is shared by the whole process, so it is
    // stopped here; a file left playing would otherwise run on into the next test.
    void TearDown() override {
        player.reset();
        FFplay_stop();
    }
    Ui::QRKMediaPlayerWindowController& ui() { return player->ui(); }
    int lastLuma() { return tap.last(); }
    size_t frameCount() { return tap.count(); }
    // Sends the enter and the drop event straight to the widget. sendEvent returns only after the
    // event is handled, so the mime data can live on the stack.
    void dropOnDropView(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = ui().dragAndDropView->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ui().dragAndDropView, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ui().dragAndDropView, &drop);
    }

    // The order of these members matters: they are destroyed from last to first, so the player
    // goes before the tap attached to it, and the scope goes before the dialog service it refers
    // to.
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped{dialogs};
    controllertest::LumaTap tap;
    std::unique_ptr<QRKMediaPlayerWindowController> player;
};

// Counts the buffers from index `from` on whose peak is above 1000. Peaks of 0, 5000, 200 and 3000
// with `from` 1 give 2.
int loudBuffers(const controllertest::PeakRecordingDevice& device, size_t from) {
    const std::vector<int> peaks = device.peaks();
    int loud = 0;
    for (size_t i = from; i < peaks.size(); ++i)
        loud += peaks[i] > 1000 ? 1 : 0;
    return loud;
}

// One long session: each step starts from the state the step before it left, so moving or removing
// a step changes what the later ones see.
TEST_F(MediaPlayerWindowTest, AChosenFilePlaysAndTheButtonsAct) {
    // The sound device: a stand-in that keeps what it is given to play.
    controllertest::PeakRecordingDevice device;
    const std::string file = lumaVideo640();
    // Scripted before the click, because the panel opens during the click itself: the count below
    // is checked without running events.
    dialogs.scriptOpenPanel({QString::fromStdString(file)});
    // No file yet: the play button asks for one.
    QTest::mouseClick(ui().m_playButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.openPanels().size(), 1u);
    EXPECT_TRUE(dialogs.openPanels()[0].extensions.contains("mkv"));
    // More than two frames shows that playback goes on after the first picture.
    EXPECT_TRUE(pumpUntil([&] { return player->playback().isPlaying() && frameCount() > 2; }));
    EXPECT_EQ(player->window()->windowTitle(), "player-window-640x360.mkv");
    // 640 x 360 is small enough for the fallback size, and it is the outer frame of the window
    // that has this size.
    EXPECT_EQ(player->window()->frameGeometry().size(), QSize(768, 432));
    EXPECT_EQ(ui().resolution->text(), "640 * 360");
    EXPECT_EQ(ui().frameRate->text(), "10.00 fps");
    EXPECT_EQ(ui().channels->text(), "2");
    EXPECT_EQ(ui().sampleRate->text(), "48000 Hz");

    EXPECT_TRUE(pumpUntil([&] { return loudBuffers(device, 0) >= 3; })) << "no sound";

    // The time label runs.
    EXPECT_TRUE(pumpUntil([&] { return ui().m_timeLabel->text() == " 0:00:01"; }, 4000))
        << ui().m_timeLabel->text().toStdString();

    // Pause, then a click in the middle of the position slider: the frame at 3 s.
    QTest::mouseClick(ui().m_playButton, Qt::LeftButton);
    // Pausing is waited for, so that frames still on their way are not taken for the result of the
    // slider click.
    EXPECT_TRUE(pumpUntil([&] { return player->playback().isPaused(); }));
    CreateBFQSlider* slider = ui().m_progressSlider;
    QTest::mouseClick(slider, Qt::LeftButton, {},
                      QPoint(slider->width() / 2, slider->height() / 2));
    // The middle of 6 s is 3 s, which is frame 30 with luma 60. While paused, no later frame
    // replaces it.
    EXPECT_TRUE(pumpUntil([&] { return lastLuma() == 60; })) << lastLuma();
    // The tolerance is a little over half of the 0.1 s that one frame lasts.
    EXPECT_NEAR(player->playback().position(), 3.0, 0.06);
    EXPECT_EQ(ui().m_timeLabel->text(), " 0:00:03");
    EXPECT_TRUE(player->playback().isPaused());

    // Step: the next frame, still paused.
    QTest::mouseClick(ui().m_nextFrameButton, Qt::LeftButton);
    // Frame 31, so luma 62; a step of two frames would show 64.
    EXPECT_TRUE(pumpUntil([&] { return lastLuma() == 62; })) << lastLuma();
    EXPECT_TRUE(pumpUntil([&] { return player->playback().isPaused(); }));

    // Volume: a click at 3/4 of the slider; mute keeps that value for the unmute.
    CreateBFQVolumeSlider* volume = ui().m_volumeSlider;
    QTest::mouseClick(volume, Qt::LeftButton, {}, QPoint(volume->width() * 3 / 4, 10));
    // Read back instead of taken as 75, since a click lands on a whole pixel and the value can be
    // off by a point or two. The unmute below is compared with this value.
    const int chosen = volume->value();
    EXPECT_NEAR(chosen, 75, 2);
    EXPECT_NEAR(player->playback().getVolume(), chosen, 1);
    QTest::mouseClick(ui().m_muteButton, Qt::LeftButton);
    // Muting shows as volume 0 in both the engine and the slider, and the slider is disabled
    // meanwhile; the chosen value has to survive elsewhere.
    EXPECT_EQ(player->playback().getVolume(), 0);
    EXPECT_EQ(volume->value(), 0);
    EXPECT_FALSE(volume->isEnabled());
    QTest::mouseClick(ui().m_muteButton, Qt::LeftButton);
    EXPECT_EQ(volume->value(), chosen);
    EXPECT_NEAR(player->playback().getVolume(), chosen, 1);

    // Resumed and muted, the device gets silence; unmuted, sound again.
    QTest::mouseClick(ui().m_playButton, Qt::LeftButton);
    EXPECT_TRUE(pumpUntil([&] { return player->playback().isPlaying(); }));
    QTest::mouseClick(ui().m_muteButton, Qt::LeftButton);
    QTest::qWait(300); // buffers mixed before the change play out
    // Only buffers recorded from here on are judged; earlier ones may still hold the tone.
    const size_t mutedFrom = device.peaks().size();
    QTest::qWait(400);
    // Makes sure the device is still being fed. Without this, a device that gets no buffers at all
    // would pass the check for silence below.
    EXPECT_GT(device.peaks().size(), mutedFrom + 2);
    EXPECT_EQ(loudBuffers(device, mutedFrom), 0);
    QTest::mouseClick(ui().m_muteButton, Qt::LeftButton);
    const size_t unmutedFrom = device.peaks().size();
    EXPECT_TRUE(pumpUntil([&] { return loudBuffers(device, unmutedFrom) >= 3; }));
    QTest::mouseClick(ui().m_playButton, Qt::LeftButton);
    EXPECT_TRUE(pumpUntil([&] { return player->playback().isPaused(); }));

    // Resume; closing stops the engine and leaves the labels empty.
    QTest::mouseClick(ui().m_playButton, Qt::LeftButton);
    EXPECT_TRUE(pumpUntil([&] { return player->playback().isPlaying(); }));
    player->window()->close();
    // The state is polled, so the engine may finish stopping after close() has returned.
    EXPECT_TRUE(pumpUntil([] { return FFplay_getState() == kPlayerStateNone; }));
    EXPECT_EQ(ui().videoCodec->text(), "--");
    EXPECT_TRUE(player->currentFilename().isEmpty());
    // Reopened, it plays again.
    player->window()->show();
    EXPECT_EQ(player->startPlay(QString::fromStdString(file)), 0);
    EXPECT_TRUE(pumpUntil([&] { return player->playback().isPlaying(); }));
}

TEST_F(MediaPlayerWindowTest, ADroppedFilePlaysAndFoldersAndOtherFilesAreIgnored) {
    dropOnDropView({QUrl::fromLocalFile(QDir::tempPath())});
    dropOnDropView({QUrl::fromLocalFile(QString::fromStdString(fixtures::textFile()))});
    // There is no event to wait for when nothing should happen, so a fixed pause gives a wrongly
    // accepted drop time to start or to raise an alert.
    QTest::qWait(100);
    EXPECT_EQ(FFplay_getState(), kPlayerStateNone);
    EXPECT_TRUE(dialogs.alerts().empty());

    // Taken just before the drop, so that only frames arriving after it satisfy the wait.
    const size_t before = frameCount();
    dropOnDropView({QUrl::fromLocalFile(QString::fromStdString(lumaVideo640()))});
    EXPECT_TRUE(pumpUntil([&] { return player->playback().isPlaying() && frameCount() > before; }));
    EXPECT_TRUE(player->currentFilename().endsWith("player-window-640x360.mkv"));
}

TEST_F(MediaPlayerWindowTest, BadFilesGiveTheAlertAndLeaveTheWindowIdle) {
    // The first kilobytes of a real file: its header, then nothing.
    fixtures::TempDir folder;
    const std::string truncated = folder.file("truncated.mkv");
    {
        // The inner block closes both files, which flushes the 600 bytes before the player opens
        // the path.
        QFile whole(QString::fromStdString(lumaVideo640()));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile part(QString::fromStdString(truncated));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(whole.read(600));
    }
    const QString cases[] = {QString::fromStdString(fixtures::emptyFile()),
                             QString::fromStdString(fixtures::textFile()),
                             QString::fromStdString(truncated)};
    // The dialog service keeps the alerts of earlier rounds, so each round waits for exactly one
    // more than this count.
    size_t alerts = 0;
    for (const QString& path : cases) {
        // Playing something first: the bad file stops it and leaves the window idle.
        player->startPlay(QString::fromStdString(lumaVideo640()));
        ASSERT_TRUE(pumpUntil([&] { return player->playback().isPlaying(); }));
        // 0 means only that the request was accepted; the verdict on the file comes later, as the
        // alert waited for below.
        EXPECT_EQ(player->startPlay(path), 0);
        ASSERT_TRUE(pumpUntil([&] { return dialogs.alerts().size() == alerts + 1; }))
            << path.toStdString();
        ++alerts;
        EXPECT_EQ(dialogs.alerts().back().title, "Alert");
        EXPECT_TRUE(dialogs.alerts().back().message.contains(path));
        EXPECT_TRUE(dialogs.alerts().back().message.contains("isn't valid video or audio file"));
        EXPECT_EQ(FFplay_getState(), kPlayerStateNone);
        EXPECT_EQ(ui().resolution->text(), "--");
        EXPECT_EQ(ui().m_progressSlider->value(), 0);
    }

    // 4096 bytes: refused at once, never cut to the probe record's 1024.
    const QString longPath = "/" + QString(4095, 'a');
    // One slash and 4095 letters. Here the refusal is part of the call: it returns -1, and the
    // alert is checked without running events in between.
    EXPECT_EQ(player->startPlay(longPath), -1);
    ASSERT_EQ(dialogs.alerts().size(), alerts + 1);
    EXPECT_TRUE(dialogs.alerts().back().message.contains("too long"));
    EXPECT_EQ(FFplay_getState(), kPlayerStateNone);
}

// Covers requests that overtake each other: the calls follow one another with no event loop run
// between them, so the first answer is still open when the second call is made.
TEST_F(MediaPlayerWindowTest, OnlyTheNewestFileAskedForIsPlayed) {
    // The text file's answer comes after the second request: it is dropped, no alert.
    player->startPlay(QString::fromStdString(fixtures::textFile()));
    const QString file = QString::fromStdString(lumaVideo640());
    player->startPlay(file);
    EXPECT_TRUE(pumpUntil([&] { return player->playback().isPlaying(); }));
    // Leaves time for the text file's late answer, which would show up as an alert if it were not
    // dropped.
    QTest::qWait(100);
    EXPECT_TRUE(dialogs.alerts().empty());
    EXPECT_EQ(player->currentFilename(), file);
    // A stop while a file is being probed: it does not start after all.
    player->stopPlay();
    player->startPlay(file);
    player->stopPlay();
    // Long enough for a probe answer to arrive and wrongly start the file; the state is checked
    // only afterwards.
    QTest::qWait(300);
    EXPECT_EQ(FFplay_getState(), kPlayerStateNone);
}

TEST_F(MediaPlayerWindowTest, TheLaunchTilePlaysTheFirstPlayableDropAndShowsTheWindow) {
    // Hidden first, so that the window being visible later can only come from the drop.
    player->window()->hide();
    const MediaPlayerLaunchEntry entry = mediaPlayerLaunchEntry(*player);
    bool menuItems = false;
    QObject::connect(player.get(),
                     &QRKMediaPlayerWindowController::playerMenuItemsVisibilityChanged,
                     [&](bool visible) { menuItems = visible; });
    // A drop with nothing playable in it must not even show the window.
    entry.drop({QString::fromStdString(fixtures::textFile())}, nullptr);
    EXPECT_FALSE(entry.isVisible());
    EXPECT_EQ(FFplay_getState(), kPlayerStateNone);

    const QString file = QString::fromStdString(lumaVideo640());
    // The folder and the text file are passed over, and the third path is the one played.
    entry.drop({QDir::tempPath(), QString::fromStdString(fixtures::textFile()), file}, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return entry.isVisible() && player->playback().isPlaying(); }));
    EXPECT_EQ(player->currentFilename(), file);
    EXPECT_TRUE(menuItems);
    player->window()->close();
    // Closing the window also ends the entry's visibility and the menu items, the reverse of what
    // the drop did.
    EXPECT_TRUE(pumpUntil([&] { return !entry.isVisible(); }));
    EXPECT_FALSE(menuItems);
    EXPECT_EQ(FFplay_getState(), kPlayerStateNone);
}

TEST_F(MediaPlayerWindowTest, TheConvertersPreviewPlaysTheSelectedTaskAndItsButtonsFollow) {
    MediaPlayerConcern concern(*player);
    EXPECT_EQ(concern.updatePlayerButtonStatus(0, false),
              MediaPlayerConcern::enablePlayerButton(false));
    // With no preview open, a first argument of 2 turns on just the second of the five fields.
    EXPECT_EQ(concern.updatePlayerButtonStatus(2, false),
              (PlayerButtonStatus{false, true, false, false, false}));
    // Nothing while converting or without a selection.
    concern.playSelectedFile(QString::fromStdString(lumaVideo640()), true, nullptr);
    concern.playSelectedFile(QString(), false, nullptr);
    EXPECT_EQ(FFplay_getState(), kPlayerStateNone);

    concern.playOrPause(QString::fromStdString(lumaVideo640()), false, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return player->playback().isPlaying(); }));
    EXPECT_TRUE(player->isConverterPlayer());
    EXPECT_TRUE(concern.isConverterPreviewPlayerOpen());
    EXPECT_TRUE(concern.playerMenuItemsVisible());
    // While playing, all five fields are true; once paused, further down, only the last one turns
    // false. With the flag true the status equals enablePlayerButton(false), even though the
    // preview is playing.
    EXPECT_EQ(concern.updatePlayerButtonStatus(2, false),
              (PlayerButtonStatus{true, true, true, true, true}));
    EXPECT_EQ(concern.updatePlayerButtonStatus(2, true),
              MediaPlayerConcern::enablePlayerButton(false));
    // The converter's slider: held, then released at the middle.
    concern.setBMouseDown(true);
    EXPECT_TRUE(concern.bMouseDownOnVideoPosSlider());
    // The argument is a fraction of the duration, so 0.5 of 6 s is 3 s. The call also clears the
    // held state set above.
    concern.videoSlider(0.5);
    EXPECT_FALSE(concern.bMouseDownOnVideoPosSlider());
    // Compared with no events run since the seek, so position() has to report the target at once,
    // not the time of the last frame shown.
    EXPECT_DOUBLE_EQ(player->playback().position(), player->playback().duration() * 0.5);
    // With a preview already playing, the same call pauses it and an empty path does no harm.
    concern.playOrPause(QString(), false, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return player->playback().isPaused(); }));
    EXPECT_EQ(concern.updatePlayerButtonStatus(2, false),
              (PlayerButtonStatus{true, true, true, true, false}));
    // The result names the meter picture for the value; the call also sets the engine's volume,
    // checked here for 49.
    EXPECT_EQ(concern.volumeSlider(100), "VolumeMeter3.tif");
    EXPECT_EQ(concern.volumeSlider(49), "VolumeMeter1.tif");
    EXPECT_NEAR(player->playback().getVolume(), 49, 1);
    EXPECT_EQ(concern.volumeSlider(0), "VolumeMeterMute.tif");

    // A close request on the preview's window: the hub's stopPlay, then hidden, not closed.
    QWidget previewWindow;
    previewWindow.show();
    QRKPlayerWindowController hider(&previewWindow, [&] { concern.stopPlay(); });
    // close() returns false because the close is turned down; the window is hidden instead, after
    // the callback has stopped the player.
    EXPECT_FALSE(previewWindow.close());
    EXPECT_FALSE(previewWindow.isVisible());
    EXPECT_EQ(FFplay_getState(), kPlayerStateNone);
}

TEST(Screenshot, Player) {
    ensureApplication();
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(dialogs);
    auto player = std::make_unique<QRKMediaPlayerWindowController>();
    // Atomic, since the tap may be called from a thread other than the one that reads the count.
    std::atomic<int> frames{0};
    player->playback().setFrameTap([&](const uint8_t*, int, int) { ++frames; });
    player->window()->move(40, 40);
    player->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player->window()));
    const std::string file = fixtures::generate(
        "player-window-screenshot.mp4",
        {"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25:duration=8", "-f", "lavfi", "-i",
         "sine=frequency=440:sample_rate=44100:duration=8", "-c:v", "libx264", "-preset",
         "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
    ASSERT_EQ(player->startPlay(QString::fromStdString(file)), 0);
    ASSERT_TRUE(pumpUntil([&] { return frames > 3; }));
    QTest::mouseClick(player->ui().m_playButton, Qt::LeftButton); // pause
    ASSERT_TRUE(pumpUntil([&] { return player->playback().isPaused(); }));
    // Taken after the pause, so the count can rise only through the frame that the click on the
    // slider brings.
    const int before = frames;
    CreateBFQSlider* slider = player->ui().m_progressSlider;
    QTest::mouseClick(slider, Qt::LeftButton, {},
                      QPoint(slider->width() / 2, slider->height() / 2));
    ASSERT_TRUE(pumpUntil([&] { return frames > before; }));
    // The middle of the 8 s clip.
    EXPECT_EQ(player->ui().m_timeLabel->text(), " 0:00:04");
    QTest::qWait(200);
    const QImage picture = fixtures::screenshot(*player->window(), "player");
    EXPECT_FALSE(picture.isNull());
    // frames is declared after player and would be destroyed before it; resetting here ends the
    // tap while the counter it refers to still exists.
    player.reset();
}

} // namespace
