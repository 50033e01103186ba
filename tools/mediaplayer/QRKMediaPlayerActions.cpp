// The player window's buttons and sliders, and what it hears from the playback controller.
#include "QRKMediaPlayerWindowController.h"

#include "MediaPlayerWindow.h"
#include "player.h"
#include "shell/GlobalControllers.h"
#include "shell/HubInterface.h"
#include "ui_QRKMediaPlayerWindowController.h"

#include <QStyle>
#include <QTimer>

#include <cmath>

namespace {
// Wait between asking for a frame step and reading the position it led to.
constexpr int kStepSettleMs = 150;
} // namespace

// Called once, at the end of the constructor, when the widgets and the window exist. A second call
// would double each connection, and one click on mute would then switch it on and off again.
void QRKMediaPlayerWindowController::connectActions() {
    connect(m_ui->m_playButton, &QToolButton::clicked, this,
            &QRKMediaPlayerWindowController::previewWithEffects);
    connect(m_ui->m_nextFrameButton, &QToolButton::clicked, this,
            &QRKMediaPlayerWindowController::stepToNextFrame);
    connect(m_ui->m_rewindButton, &QToolButton::clicked, this,
            &QRKMediaPlayerWindowController::rewind);
    connect(m_ui->m_forwardButton, &QToolButton::clicked, this,
            &QRKMediaPlayerWindowController::forward);
    connect(m_ui->m_stopButton, &QToolButton::clicked, this,
            &QRKMediaPlayerWindowController::stopPlay);
    connect(m_ui->m_muteButton, &QToolButton::clicked, this,
            &QRKMediaPlayerWindowController::muteVolume);
    connect(m_ui->m_backHomeBtn, &QToolButton::clicked, this,
            &QRKMediaPlayerWindowController::backHome);
    connect(m_ui->m_progressSlider, &CreateBFQSlider::userMoved, this,
            &QRKMediaPlayerWindowController::videoProgressSlider);
    connect(m_ui->m_volumeSlider, &CreateBFQVolumeSlider::userMoved, this,
            &QRKMediaPlayerWindowController::VolumeSlider);
    connect(m_ui->dragAndDropView, &QRJDragImageView::filesDropped, this,
            &QRKMediaPlayerWindowController::concludeDrag);
    connect(m_ui->dragAndDropView, &QRJDragImageView::clicked, this,
            &QRKMediaPlayerWindowController::playSelectedFile);
    connect(m_window.get(), &QRKNExtensionWindow::windowClosed, this,
            &QRKMediaPlayerWindowController::windowWillClose);
}

// The play button has three roles: without a file it opens the panel, during playback it toggles
// pause, and otherwise it starts the current file again from the probe onwards.
void QRKMediaPlayerWindowController::previewWithEffects() {
    if (m_currentFilename.isEmpty()) {
        playSelectedFile();
        return;
    }
    const int state = m_playback->state();
    if (state == kPlayerStatePlaying || state == kPlayerStatePaused) {
        onPause();
        return;
    }
    if (state == kPlayerStateFinished)
        m_playback->stop();
    startPlay(m_currentFilename);
}

// Works in both directions, so it also resumes; the button image follows in playbackStatusChanged.
void QRKMediaPlayerWindowController::onPause() {
    m_playback->tooglePlayAndPause();
}

void QRKMediaPlayerWindowController::stepToNextFrame() {
    if (m_currentFilename.isEmpty()) {
        playSelectedFile();
        return;
    }
    const int state = m_playback->state();
    if (state == kPlayerStatePlaying || state == kPlayerStatePaused) {
        // The playback may have ended by the time the timer fires, which is why showPosition
        // checks the state again. With this object as the timer's context, nothing fires after its
        // destruction.
        m_playback->nextFrame();
        // The step's picture comes from the engine a moment later.
        QTimer::singleShot(kStepSettleMs, this, &QRKMediaPlayerWindowController::showPosition);
    }
    // The button offers play after a step, and also when there was nothing to step.
    setPlayImage(false);
}

void QRKMediaPlayerWindowController::rewind() {
    m_playback->seekBy(-10.0);
    showPosition();
}

void QRKMediaPlayerWindowController::forward() {
    m_playback->seekBy(10.0);
    showPosition();
}

// Does nothing unless playing or paused, so callers need not check the state first.
void QRKMediaPlayerWindowController::showPosition() {
    const int state = m_playback->state();
    if (state != kPlayerStatePlaying && state != kPlayerStatePaused)
        return;
    const double position = m_playback->position();
    const double duration = m_playback->duration();
    // NaN needs its own test because every ordered comparison with it is false. A zero duration
    // would divide by zero below.
    if (std::isnan(position) || position < 0.0 || duration <= 0.0)
        return;
    // The slider is left alone while the user holds it. Otherwise 30 s of 120 s gives 0.25 * 10000
    // = step 2500.
    if (!m_bMouseDown)
        m_ui->m_progressSlider->setValue(int(std::lround(position / duration * kPositionSteps)));
    if (duration >= 1.0)
        setTimeLabel(position);
}

// Turns the slider's step into a fraction for the seek: 2500 becomes 0.25. The cast to double
// matters, as integer division would give 0 for every step below the last.
void QRKMediaPlayerWindowController::videoProgressSlider() {
    CreateBFQSlider* slider = m_ui->m_progressSlider;
    // Once the handle is no longer held, progress reports may move the slider again.
    if (!slider->isSliderDown())
        m_bMouseDown = false;
    const int state = m_playback->state();
    if (state == kPlayerStatePlaying || state == kPlayerStatePaused) {
        m_playback->seekToPosition(double(slider->value()) / kPositionSteps);
        if (m_playback->duration() >= 1.0)
            setTimeLabel(m_playback->position());
    }
}

// Dragging to 0 shows the muted image but does not set m_bCloseVolume, so the next click on the
// mute button still mutes.
void QRKMediaPlayerWindowController::VolumeSlider() {
    const int volume = m_ui->m_volumeSlider->value();
    m_playback->setM_volume(volume);
    updateMuteImage(volume);
}

// m_bCloseVolume is true while muted. From a volume of 70, the first click stores 70, sets the
// slider to 0 and disables it; the second brings back 70 in the slider and the playback.
void QRKMediaPlayerWindowController::muteVolume() {
    CreateBFQVolumeSlider* slider = m_ui->m_volumeSlider;
    if (m_bCloseVolume) {
        slider->setEnabled(true);
        slider->setValue(m_nCurVolume);
        m_playback->setM_volume(m_nCurVolume);
        m_playback->setM_bMute(false);
        updateMuteImage(m_nCurVolume);
        m_bCloseVolume = false;
    } else {
        m_playback->setM_bMute(true);
        // Must be read before the slider goes to 0, or unmuting would restore silence.
        m_nCurVolume = slider->value();
        slider->setValue(0);
        slider->setEnabled(false);
        updateMuteImage(0);
        m_bCloseVolume = true;
    }
}

// The current filename is kept, so the play button can start the same file again.
void QRKMediaPlayerWindowController::stopPlay() {
    ++m_probeRequest; // a file still being probed does not start after the stop
    m_playback->stop();
    setTimeLabel(0.0);
}

void QRKMediaPlayerWindowController::backHome() {
    // Closing the window leads to windowWillClose through the windowClosed signal.
    if (HubInterface* hub = shell::gConvertController())
        hub->backHome();
    else
        m_window->close();
}

// The view is cleared after the stop, since a playback still running could draw into it again. The
// filename stays, as startPlay also uses this between two files.
void QRKMediaPlayerWindowController::stopAndClear() {
    m_ui->m_progressSlider->setValue(0);
    m_playback->stop();
    setPlayImage(false);
    m_ui->m_videoDisplayView->clearDisplayData();
}

void QRKMediaPlayerWindowController::endPlay() {
    stopAndClear();
    showOriginSize();
}

// Brings the controller back to its state without a file. The request number goes up first, so a
// probe still running cannot start playback in a closed window.
void QRKMediaPlayerWindowController::windowWillClose() {
    ++m_probeRequest;
    endPlay();
    // With no filename, the play button opens the panel again.
    m_currentFilename.clear();
    clearMediaInformation();
    setTimeLabel(0.0);
    // Both flags are read here before they are reset below; the hub is told only when one of them
    // was set.
    if (m_isScreenRecorder || m_isConverterPlayer) {
        if (HubInterface* hub = shell::gConvertController())
            hub->closeLaunchWindow();
    }
    m_isScreenRecorder = false;
    m_isConverterPlayer = false;
    emit playerMenuItemsVisibilityChanged(false);
}

// The state None can follow a stop as well as the file's end. m_reachedEnd tells them apart, so
// stopping a recording early does not close its window.
void QRKMediaPlayerWindowController::playbackStatusChanged() {
    const int state = m_playback->state();
    setPlayImage(state == kPlayerStatePlaying);
    if (state == kPlayerStateNone) {
        m_ui->m_progressSlider->setValue(0);
        setTimeLabel(0.0);
        // A recording played from the screen recorder closes at its end.
        if (m_reachedEnd && m_isScreenRecorder)
            m_window->close();
    }
}

void QRKMediaPlayerWindowController::playbackProgress(double fraction, const QString& current) {
    // A zero fraction together with this exact text is taken as the end of the file. probeAnswered
    // clears the mark before the next file plays.
    if (fraction == 0.0 && current == QStringLiteral("00:00:00")) {
        m_reachedEnd = true;
        m_ui->m_progressSlider->setValue(0);
        return;
    }
    if (!m_bMouseDown && fraction > 0.0)
        m_ui->m_progressSlider->setValue(int(std::lround(fraction * kPositionSteps)));
}

void QRKMediaPlayerWindowController::timelinePosition(double seconds) {
    // Files shorter than a second leave the label as it is.
    if (m_playback->duration() >= 1.0)
        setTimeLabel(seconds);
}

void QRKMediaPlayerWindowController::setTimeLabel(double seconds) {
    // Fractions are cut off and negatives become 0: 3725.9 gives 3725, shown as " 1:02:05".
    const int whole = std::max(0, int(seconds));
    m_ui->m_timeLabel->setText(
        QString::asprintf("%2d:%02d:%02d", whole / 3600, (whole % 3600) / 60, whole % 60));
}

void QRKMediaPlayerWindowController::setPlayImage(bool pause) {
    m_ui->m_playButton->setIcon(pause ? img_pause : img_play);
}

void QRKMediaPlayerWindowController::updateMuteImage(int volume) {
    QStyle* style = m_window->style();
    m_ui->m_muteButton->setIcon(
        style->standardIcon(volume == 0 ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
}
