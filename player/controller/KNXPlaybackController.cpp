/*
 * Plays a stretch of the timeline or a whole media file for one window through the process-wide
 * engine behind the FFplay_ calls. play() and playFile() turn the request into engine arguments; a
 * timer then polls the engine, passes progress to the delegate and stops at the end. Since
 * controllers share the engine, s_engineOwner records who started the running playback, and a
 * controller that has been replaced gives up its timer. A seek during playback pauses the engine
 * until a picture of the new place arrives, and state() hides that pause. Pictures come in through
 * the static callback, with the controller as its context.
 */
#include "KNXPlaybackController.h"

#include "KNXCommonMethods.h"
#include "NumberText.h"
#include "OpenGLVideoDispalayView.h"
#include "player.h"
#include "slideshow.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// The controller whose context the engine's frame callback receives; null when none started the
// running playback. GUI thread writes, the destructor compares.
std::atomic<KNXPlaybackController*> s_engineOwner{nullptr};

// One provider shared by the controllers, built on first use. It is empty until set, and
// setMixInfo then starts at 0.
std::function<double()>& timelineCursorProvider() {
    static std::function<double()> provider;
    return provider;
}

// The steady clock ignores changes of the system time; its value has meaning as a difference from
// another reading.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A seek that shows no picture (sound only, or the engine found none) resumes after this.
constexpr double kResumeAnywaySeconds = 1.0;

std::string secondsArgument(float seconds) {
    return numbertext::formatFixed(double(seconds), 3);
}

} // namespace

KNXPlaybackController::KNXPlaybackController(QObject* parent) : QObject(parent) {
    setM_volume(100);
}

KNXPlaybackController::~KNXPlaybackController() {
    // The engine calls back with this object as its context: it must stop before we go.
    if (ownsEngine()) {
        FFplay_stop();
        s_engineOwner.store(nullptr);
    }
}

// Atomic because displayVideoImage loads it from the engine's callback. With a null view, pictures
// are still counted and still reach the tap.
void KNXPlaybackController::setM_videoDisplayView(OpenGLVideoDispalayView* view) {
    m_videoDisplayView.store(view);
}

bool KNXPlaybackController::setInfo(bool flag, int track, int scene) {
    return setInfoTimeline(flag, track, scene);
}

// The flag has no effect. On failure type becomes 0 but the track, scene and times of the earlier
// call stay, and play() does not look at type, so callers have to check the result.
bool KNXPlaybackController::setInfoTimeline(bool, int track, int scene) {
    const SSProjectHandle project = SS_GetProjectHandle();
    if (scene < 0) {
        m_fileInfo.type = 0;
        return false;
    }
    const SSItemHandle item = SS_Track_GetItemHandle(project, track, scene);
    if (!item) {
        m_fileInfo.type = 0;
        return false;
    }
    m_fileInfo.track = track;
    m_fileInfo.scene = scene;
    m_fileInfo.clip = -1;
    m_fileInfo.type = 4;
    const double start = SS_Clip_GetStartTimeInTrack(item);
    m_fileInfo.fStartTime = float(start);
    // The engine wants a length, not an end: an item from 12.0 to 15.5 gives 3.5.
    m_fileInfo.fDuration = float(SS_Clip_GetEndTimeInTrack(item) - start);
    return true;
}

// Covers the stretch from the cursor to the end of the track: with the cursor at 20 and a track of
// 95 seconds, 75 seconds. The track and scene fields keep their earlier values.
void KNXPlaybackController::setMixInfo() {
    const SSProjectHandle project = SS_GetProjectHandle();
    const auto& cursor = timelineCursorProvider();
    const double start = cursor ? cursor() : 0.0;
    m_fileInfo.type = 4;
    m_fileInfo.fStartTime = float(start);
    m_fileInfo.fDuration =
        float(SS_Track_GetDuration(project, SS_SwfTrack_GetTrackIndex(project)) - start);
}

void KNXPlaybackController::setInfoWithStartTime(double startSeconds, double durationSeconds) {
    m_fileInfo.fStartTime = float(startSeconds);
    m_fileInfo.fDuration = float(durationSeconds);
}

void KNXPlaybackController::setTimelineCursorProvider(std::function<double()> provider) {
    timelineCursorProvider() = std::move(provider);
}

// Uses the m_mediaFile already set. The returned 0 does not tell whether the engine started; a
// failed start shows in state() and at the next timer tick.
int KNXPlaybackController::play() {
    m_wholeFile = false;
    m_argv = {"-ss", secondsArgument(m_fileInfo.fStartTime), "-t",
              secondsArgument(m_fileInfo.fDuration)};
    m_lastPositionValue = m_fileInfo.fStartTime;
    startEngine();
    return 0;
}

int KNXPlaybackController::playFile(const QString& path, const QStringList& extraArguments) {
    // Turns off the window check in videoPlayerTimer, so times left in m_fileInfo by an earlier
    // play() cannot cut the file short.
    m_wholeFile = true;
    m_mediaFile = path;
    m_argv.clear();
    for (const QString& argument : extraArguments)
        m_argv.push_back(argument.toStdString());
    m_lastPositionValue = 0.0;
    return startEngine();
}

int KNXPlaybackController::startEngine() {
    const int state = FFplay_getState();
    if (state == kPlayerStatePlaying || state == kPlayerStateFinished ||
        state == kPlayerStatePaused)
        FFplay_stop();
    m_seekRule.clear();
    m_resumeAfterSeek.store(false);
    m_framesDelivered.store(0);
    startTimer();
    // These pointers lead into m_argv, and the path pointer below into a local byte array; both
    // must stay unchanged until FFplay_start returns.
    std::vector<const char*> args;
    for (const std::string& argument : m_argv)
        args.push_back(argument.c_str());
    const QByteArray path = m_mediaFile.toUtf8();
    // Kept even when the start fails: the timer then finds no playback, gives the ownership up and
    // reports it once.
    s_engineOwner.store(this);
    const int result = FFplay_start(path.constData(), args.data(), int(args.size()), this,
                                    &KNXPlaybackController::KNXPlaybackDisplayCallback);
    // Volume and mute are kept per controller, while the shared engine may still hold what another
    // one set.
    FFplay_setVolume(m_bMute ? 0 : m_volume);
    reportStatus();
    return result;
}

// Dropping the old timer first means a restart never leaves two of them polling.
void KNXPlaybackController::startTimer() {
    dropTimer();
    m_timer = new QTimer(this);
    m_timer->setInterval(m_pollIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &KNXPlaybackController::videoPlayerTimer);
    m_timer->start();
}

void KNXPlaybackController::dropTimer() {
    if (!m_timer)
        return;
    m_timer->stop();
    // dropTimer also runs inside the timer's own timeout slot, where deleting the sender at once
    // would be unsafe.
    m_timer->deleteLater();
    m_timer = nullptr;
}

bool KNXPlaybackController::ownsEngine() const {
    return s_engineOwner.load() == this;
}

void KNXPlaybackController::reportStatus() {
    if (m_delegate)
        m_delegate->playbackStatusChanged();
}

// Stops the engine whoever started it. If that was another controller, the owner mark is left for
// that one to clear at its next tick.
void KNXPlaybackController::stop() {
    FFplay_stop();
    if (ownsEngine())
        s_engineOwner.store(nullptr);
    m_seekRule.clear();
    m_resumeAfterSeek.store(false);
    dropTimer();
    reportStatus();
}

// The order of the checks matters: ownership first, then the overdue resume, so that the state
// read after it is current, then the end, and progress last.
void KNXPlaybackController::videoPlayerTimer() {
    // Another window's playback replaced ours: its positions are not ours to report.
    if (!ownsEngine()) {
        dropTimer();
        reportStatus();
        return;
    }
    if (m_resumeAfterSeek.load() && steadySeconds() - m_seekPausedAt > kResumeAnywaySeconds)
        resumeAfterSeek();
    const int state = this->state();
    // The playback ended without us (the engine could not open the input): stopped, once.
    if (state == kPlayerStateNone) {
        s_engineOwner.store(nullptr);
        dropTimer();
        reportStatus();
        return;
    }
    const double p = position();
    const double d = FFplay_getDuration();
    // A tick without a usable position is skipped. As p > d returns here, p >= d below can be true
    // only when they are equal.
    if (std::isnan(p) || p > d || p < 0.0 || d <= 0.0)
        return;
    // d is the engine's duration, not the window's, so the window needs its own end: a start of 12
    // and a length of 3.5 stop at 15.5.
    const bool windowEnded =
        !m_wholeFile && p >= double(m_fileInfo.fStartTime) + double(m_fileInfo.fDuration);
    if (state == kPlayerStateFinished || p >= d || windowEnded) {
        if (m_delegate)
            m_delegate->playbackProgress(0.0, QStringLiteral("00:00:00"));
        stop();
        return;
    }
    // Tested after the end, so a playback paused at its end still stops. A seek's short pause does
    // not count, since state() reports it as playing.
    if (state == kPlayerStatePaused)
        return;
    if (m_delegate) {
        // The checks above leave 0 <= p < d, so the fraction stays below 1.
        m_delegate->playbackProgress(p / d, KNXCommonMethods::secondsToNSString(p, true));
        m_delegate->timelinePosition(p);
    }
}

void KNXPlaybackController::displayVideoImage(const uint8_t* buffer, unsigned int bufferSize,
                                              int width, int height, int displayWidth,
                                              int displayHeight) {
    if (OpenGLVideoDispalayView* view = m_videoDisplayView.load())
        view->displayVideoImage(buffer, bufferSize, width, height, displayWidth, displayHeight);
    // Counted before the resume is queued, because resumeAfterSeek compares this count with the
    // one noted at the seek.
    m_framesDelivered.fetch_add(1);
    // Called with the engine's lock held: the resume goes to the GUI thread.
    if (m_resumeAfterSeek.load())
        QMetaObject::invokeMethod(this, &KNXPlaybackController::resumeAfterSeek,
                                  Qt::QueuedConnection);
    const std::lock_guard<std::mutex> hold(m_tapLock);
    if (m_frameTap)
        m_frameTap(buffer, width, height);
}

// Waits for a running tap to finish, so the old one is not called after this returns. A tap must
// not call it: it runs with this non-recursive lock held.
void KNXPlaybackController::setFrameTap(FrameTap tap) {
    const std::lock_guard<std::mutex> hold(m_tapLock);
    m_frameTap = std::move(tap);
}

// An empty buffer is ignored and not counted, so it cannot end the wait of a seek.
int KNXPlaybackController::KNXPlaybackDisplayCallback(int width, int height, uint8_t* buffer,
                                                      int bufferSize, int displayWidth,
                                                      int displayHeight, void* context) {
    if (context && bufferSize > 0)
        static_cast<KNXPlaybackController*>(context)->displayVideoImage(
            buffer, unsigned(bufferSize), width, height, displayWidth, displayHeight);
    return 0;
}

// Control calls.

void KNXPlaybackController::tooglePlayAndPause() {
    // A pause during a seek's short pause: the engine stays paused where the seek lands.
    if (m_resumeAfterSeek.exchange(false)) {
        // The flag is already cleared, so a resumeAfterSeek call still in the event queue does
        // nothing, and state() now shows the pause.
        reportStatus();
        return;
    }
    FFplay_togglePause();
    reportStatus();
}

void KNXPlaybackController::requestSeek(double seconds) {
    m_lastPositionValue = seconds;
    m_seekRule.requested(seconds, steadySeconds());
    // Pictures came before, so the target's picture will come: seek paused, resume on it.
    if (FFplay_getState() == kPlayerStatePlaying && m_framesDelivered.load() > 0) {
        FFplay_togglePause();
        m_resumeAfterSeek.store(true);
    }
    // Also true when an earlier seek is still waiting: the engine is not toggled again, but the
    // mark and the deadline move to the new seek. With 40 pictures delivered so far, the resume
    // needs the 41st or the time limit.
    if (m_resumeAfterSeek.load()) {
        // Pictures delivered from here on are of the new place: the engine is paused.
        m_framesAtSeek = m_framesDelivered.load();
        m_seekPausedAt = steadySeconds();
    }
    // Comes after the mark is taken; otherwise the target's picture could already be in
    // m_framesAtSeek and the resume would wait for the time limit.
    FFplay_seekTo(seconds);
}

// Reached from queued calls and from the timer, so it checks everything again. A call queued for
// an earlier seek finds no picture beyond the new mark and leaves the wait in place.
void KNXPlaybackController::resumeAfterSeek() {
    if (!m_resumeAfterSeek.load())
        return;
    const bool pictureCame = m_framesDelivered.load() > m_framesAtSeek;
    if (!pictureCame && steadySeconds() - m_seekPausedAt <= kResumeAnywaySeconds)
        return;
    m_resumeAfterSeek.store(false);
    // The engine call is a toggle: without this test it would pause a playback that is already
    // running.
    if (FFplay_getState() == kPlayerStatePaused)
        FFplay_togglePause();
}

// The fraction is of the engine's duration: 0.25 of 80 seconds seeks to 20. It is not clamped
// here.
void KNXPlaybackController::seekToPosition(double fraction) {
    requestSeek(FFplay_getDuration() * fraction);
}

void KNXPlaybackController::seekToTime(double seconds) {
    requestSeek(seconds);
}

void KNXPlaybackController::seekBy(double seconds) {
    const double d = FFplay_getDuration();
    double from = position();
    if (std::isnan(from) || from < 0.0 || d <= 0.0)
        return;
    // The last moment a picture can still be shown: just before the end.
    const double last = std::max(0.0, d - 0.001);
    // In 60 seconds, 10 forward from 55 gives 59.999 and 10 back from 3 gives 0. The max above
    // keeps the upper bound from falling below the lower one, which std::clamp requires.
    requestSeek(std::clamp(from + seconds, 0.0, last));
}

void KNXPlaybackController::nextFrame() {
    m_resumeAfterSeek.store(false); // a step ends paused
    FFplay_stepFrame();
}

void KNXPlaybackController::step(double) {}

void KNXPlaybackController::previousFrame() {}

// While muted the value is just stored, and toogleMute sends it once the mute ends. Values outside
// 0 to 100 are cut, so 130 becomes 100.
void KNXPlaybackController::setM_volume(int volume) {
    m_volume = std::clamp(volume, 0, 100);
    if (!m_bMute)
        FFplay_setVolume(m_volume);
}

// Asks the engine instead of returning m_volume, so the two can differ, for instance while muted.
int KNXPlaybackController::getVolume() const {
    return FFplay_getVolume();
}

void KNXPlaybackController::setM_bMute(bool mute) {
    m_bMute = mute;
    toogleMute();
}

// Does not flip m_bMute; it sends the volume that fits the flag, so setM_bMute sets the flag
// first.
void KNXPlaybackController::toogleMute() {
    FFplay_setVolume(m_bMute ? 0 : m_volume);
}

// Code that needs the engine's real state, such as requestSeek and resumeAfterSeek, calls
// FFplay_getState directly.
int KNXPlaybackController::state() const {
    const int state = FFplay_getState();
    if (state == kPlayerStatePaused && m_resumeAfterSeek.load())
        return kPlayerStatePlaying;
    return state;
}

bool KNXPlaybackController::isPlaying() const {
    return state() == kPlayerStatePlaying;
}

bool KNXPlaybackController::isPaused() const {
    return state() == kPlayerStatePaused;
}

// Not const, because reading can change the seek rule. Without a playback the rule is cleared, so
// an old seek cannot colour later readings; a seek's short pause counts as running.
double KNXPlaybackController::position() {
    const double engine = FFplay_getPosition();
    if (FFplay_getState() == kPlayerStateNone) {
        m_seekRule.clear();
        return engine;
    }
    return m_seekRule.read(engine, !isPaused(), steadySeconds());
}

double KNXPlaybackController::duration() const {
    return FFplay_getDuration();
}
