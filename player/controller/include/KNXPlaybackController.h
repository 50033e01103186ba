#pragma once
// The one adapter between the player engine (player.h) and the windows that play media: the
// timeline editor, its clip trim dialogs and the media player window. It owns the engine's C
// frame callback, which hands every picture to the display view without waiting for the GUI,
// and the position timer, which polls the engine on the GUI thread and reports to the window's
// KNXPlaybackControllerUIDelegate. No window implements a C callback.
//
// A seek while playing is made as a paused seek (the engine lands exactly there while paused) and
// the playback resumes once the target's picture has come, so the first picture of the new place
// is the target's.
//
// Two ways to play: a time window of the file (start and duration, "-ss"/"-t"; the editor's
// timeline spans) through play(), and the whole file with extra engine options ("-vf", "-loop")
// through playFile(). Positions read through position() follow SeekPositionRule: right after a
// seek they answer its target until the engine has caught up.
//
// All methods on the GUI thread except displayVideoImage (the engine's event thread). The engine
// is shared: a play() stops whatever it played, and a controller whose playback another one
// replaced stops polling. A controller destroyed while its playback runs stops the engine first.
#include "KNXPlaybackControllerUIDelegate.h"
#include "PlaybackFileInfo.h"
#include "SeekPositionRule.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class OpenGLVideoDispalayView;
class QTimer;

class KNXPlaybackController : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollIntervalMs = 20;
    // The media player window polls at a calmer pace.
    static constexpr int kPlayerWindowPollIntervalMs = 40;

    explicit KNXPlaybackController(QObject* parent = nullptr);
    ~KNXPlaybackController() override;

    // What the callers set before play(). Neither the delegate nor the view is owned; the view
    // must outlive the playback (stop() first).
    void setDelegate(KNXPlaybackControllerUIDelegate* delegate) { m_delegate = delegate; }
    KNXPlaybackControllerUIDelegate* delegate() const { return m_delegate; }
    void setM_mediaFile(const QString& path) { m_mediaFile = path; }
    const QString& mediaFile() const { return m_mediaFile; }
    void setM_videoDisplayView(OpenGLVideoDispalayView* view);
    OpenGLVideoDispalayView* videoDisplayView() const { return m_videoDisplayView.load(); }
    void setPollInterval(int milliseconds) { m_pollIntervalMs = milliseconds; }

    // The time window. setInfo forwards to setInfoTimeline (its flag is not used): the clip at
    // track/scene of the current project; false (type 0, the old window kept) when there is none.
    bool setInfo(bool flag, int track, int scene);
    bool setInfoTimeline(bool flag, int track, int scene);
    // From the timeline cursor of the main track to that track's end.
    void setMixInfo();
    void setInfoWithStartTime(double startSeconds, double durationSeconds);
    const PlaybackFileInfo& fileInfo() const { return m_fileInfo; }
    // Where the timeline cursor stands (seconds); installed by the timeline editor, which owns
    // the timeline view. Without one the cursor reads 0.
    static void setTimelineCursorProvider(std::function<double()> provider);

    // Plays the time window of m_mediaFile ("-ss start -t duration"); returns 0.
    int play();
    // Plays the whole of `path` with extra engine options; returns FFplay_start's result.
    int playFile(const QString& path, const QStringList& extraArguments = {});
    // The engine options of the last play.
    const std::vector<std::string>& arguments() const { return m_argv; }

    void stop();
    void tooglePlayAndPause();
    void seekToPosition(double fraction);
    void seekToTime(double seconds);
    // From the shown position, kept inside the input.
    void seekBy(double seconds);
    void nextFrame();
    void step(double seconds);
    void previousFrame();

    // 0..100; applied to the engine unless muted.
    void setM_volume(int volume);
    int getM_volume() const { return m_volume; }
    // The engine's volume (-1 without playback).
    int getVolume() const;
    void setM_bMute(bool mute);
    bool getM_bMute() const { return m_bMute; }
    // Applies the mute flag: 0 when muted, else m_volume.
    void toogleMute();

    // The engine's state (player.h), except that the short pause of a seek while playing reads
    // as playing.
    int state() const;
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds from the start of the input, by the seek rule; -1 without playback.
    double position();
    double duration() const;

    // The frame receiver (engine event thread): hands the picture to the display view.
    void displayVideoImage(const uint8_t* buffer, unsigned int bufferSize, int width, int height,
                           int displayWidth, int displayHeight);
    // Sees every picture after the view got it (the luma plane and its size), on the engine's
    // event thread; for tools that sample pictures and for tests. Null removes it.
    using FrameTap = std::function<void(const uint8_t* luma, int width, int height)>;
    void setFrameTap(FrameTap tap);

private:
    static int KNXPlaybackDisplayCallback(int width, int height, uint8_t* buffer, int bufferSize,
                                          int displayWidth, int displayHeight, void* context);
    int startEngine();
    void startTimer();
    void dropTimer();
    void videoPlayerTimer();
    void requestSeek(double seconds);
    void resumeAfterSeek();
    bool ownsEngine() const;
    void reportStatus();

    PlaybackFileInfo m_fileInfo;
    std::vector<std::string> m_argv;
    QTimer* m_timer = nullptr; // child; null when not playing
    double m_lastPositionValue = 0.0;
    bool m_bMute = false;
    int m_volume = 100;
    KNXPlaybackControllerUIDelegate* m_delegate = nullptr;
    QString m_mediaFile;
    bool m_wholeFile = false;
    int m_pollIntervalMs = kPollIntervalMs;
    SeekPositionRule m_seekRule;

    // Read by the frame callback on the event thread.
    std::atomic<OpenGLVideoDispalayView*> m_videoDisplayView{nullptr};
    std::atomic<uint64_t> m_framesDelivered{0};
    // A seek while playing paused the engine; it resumes with the first picture after
    // m_framesAtSeek (or after kResumeAnywaySeconds).
    std::atomic<bool> m_resumeAfterSeek{false};
    uint64_t m_framesAtSeek = 0;
    double m_seekPausedAt = 0.0;
    std::mutex m_tapLock; // guards m_frameTap
    FrameTap m_frameTap;
};
