/*
 * Builds the player window and takes a file from its choice to playback. The panel, a drop and
 * outside callers all end in startPlay, which notes the file and has it probed on a worker. The
 * answer returns to probeAnswered, where getMediaInfo either shows an alert or sizes the window
 * and fills in the properties; only then does the engine start. m_probeRequest links each answer
 * to its request, so outdated ones are dropped.
 */
#include "QRKMediaPlayerWindowController.h"

#include "DialogService.h"
#include "Localization.h"
#include "MediaPlayerFormats.h"
#include "MediaPlayerSizing.h"
#include "MediaPlayerWindow.h"
#include "MediaPropertyTexts.h"
#include "player.h"
#include "ui_QRKMediaPlayerWindowController.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

QRKMediaPlayerWindowController::QRKMediaPlayerWindowController(QObject* parent)
    : QObject(parent), m_ui(std::make_unique<Ui::QRKMediaPlayerWindowController>()),
      m_window(std::make_unique<MediaPlayerWindow>()),
      m_playback(std::make_unique<KNXPlaybackController>()) {
    // Creates the widgets, so it comes before everything below that uses m_ui.
    m_ui->setupUi(m_window.get());
    m_window->resize(defaultWidth, defaultHeight);
    // Drops are taken by dragAndDropView, which reports them to concludeDrag.
    m_window->setAcceptDrops(false);
    QStyle* style = m_window->style();
    img_play = style->standardIcon(QStyle::SP_MediaPlay);
    img_pause = style->standardIcon(QStyle::SP_MediaPause);
    m_ui->m_playButton->setIcon(img_play);
    m_ui->m_nextFrameButton->setIcon(style->standardIcon(QStyle::SP_MediaSkipForward));
    m_ui->m_rewindButton->setIcon(style->standardIcon(QStyle::SP_MediaSeekBackward));
    m_ui->m_forwardButton->setIcon(style->standardIcon(QStyle::SP_MediaSeekForward));
    m_ui->m_stopButton->setIcon(style->standardIcon(QStyle::SP_MediaStop));
    m_ui->m_backHomeBtn->setIcon(style->standardIcon(QStyle::SP_ArrowBack));
    m_ui->m_progressSlider->setRange(0, kPositionSteps);
    // Through this delegate the slider sets m_bMouseDown, which keeps progress reports from moving
    // it during a drag.
    m_ui->m_progressSlider->setDelegate(this);
    m_ui->m_volumeSlider->setRange(0, 100);
    m_ui->m_volumeSlider->setValue(100);
    updateMuteImage(100);

    m_ui->videoCodecTitleTextField->setText(platform::localized("OptionsVideoCodec:"));
    m_ui->frameRateTitleTextField->setText(platform::localized("OptionsFrame Rate"));
    m_ui->resolutionTitleTextField->setText(platform::localized("Resolution:"));
    m_ui->videoAspectRatioTitleTextField->setText(platform::localized("Aspect Ratio:"));
    m_ui->audioCodecTitleTextField->setText(platform::localized("OptionsAudioCodec:"));
    m_ui->channelsTitleTextField->setText(platform::localized("Channels:"));
    m_ui->sampleRateTitleTextField->setText(platform::localized("Sample Rate:"));
    m_ui->audioBitRateTitleTextField->setText(platform::localized("OptionsAudioBitRate"));
    // The keys are shared with the options forms, some of whose texts end without a colon.
    for (QLabel* title : {m_ui->frameRateTitleTextField, m_ui->audioBitRateTitleTextField})
        if (!title->text().endsWith(':'))
            title->setText(title->text() + ':');
    m_ui->dragAndDropView->setText(platform::localized("Drop a media file here"));

    m_playback->setDelegate(this);
    m_playback->setM_videoDisplayView(m_ui->m_videoDisplayView);
    m_playback->setPollInterval(KNXPlaybackController::kPlayerWindowPollIntervalMs);
    connectActions();
}

QRKMediaPlayerWindowController::~QRKMediaPlayerWindowController() {
    // Members are destroyed only after this body, so a callback during the stop still finds the
    // widgets and this object's overrides.
    m_playback.reset(); // stops the engine while the view still exists
}

QRKNExtensionWindow* QRKMediaPlayerWindowController::window() const {
    return m_window.get();
}

bool QRKMediaPlayerWindowController::isSupportFormat(const QString& path) {
    // The leading :: picks the free function; without it the method would call itself.
    return ::isSupportFormat(path);
}

void QRKMediaPlayerWindowController::playSelectedFile() {
    platform::FilePanelRequest request;
    request.canChooseFiles = true;
    request.canChooseDirectories = false;
    request.allowsMultipleSelection = false;
    request.extensions = playableExtensions();
    // With multiple selection off this is at most one path, and an empty result starts nothing.
    for (const QString& path : platform::dialogService().runOpenPanel(request)) {
        const QFileInfo file(path);
        if (file.exists() && !file.isDir())
            startPlay(path);
    }
}

// The first path with a supported extension decides: from notes.txt, clip.mp4 and song.mp3 only
// clip.mp4 plays. If that path is a folder, nothing plays and later paths are not tried.
void QRKMediaPlayerWindowController::concludeDrag(const QStringList& paths, QRJDragImageView*) {
    for (const QString& path : paths) {
        if (!isSupportFormat(path))
            continue;
        if (!QFileInfo(path).isDir())
            startPlay(path);
        return;
    }
}

int QRKMediaPlayerWindowController::startPlay(const QString& path) {
    const int state = m_playback->state();
    if (state == kPlayerStatePlaying || state == kPlayerStateFinished ||
        state == kPlayerStatePaused)
        stopAndClear();
    m_window->setWindowTitle(QFileInfo(path).fileName());
    // Set before the probe answers and kept after a refusal, so the play button tries this same
    // file again.
    m_currentFilename = path;
    // Raised even for a path refused below, so an earlier probe's answer is dropped in that case
    // too.
    const int request = ++m_probeRequest;
    if (!fitsProbeRecord(path)) { // refused at once
        probeAnswered(path, MediaInfo{}, ProbeOutcome::PathTooLong);
        return -1;
    }
    probeMediaFileInBackground(path, this,
                               [this, path, request](const MediaInfo& info, ProbeOutcome outcome) {
                                   // If request 5 is still running when a second file makes the
                                   // number 6, the answer to 5 fails this test. Without it, the
                                   // slower probe could replace the newer file.
                                   if (request == m_probeRequest)
                                       probeAnswered(path, info, outcome);
                               });
    return 0;
}

// Runs on the GUI thread, directly from startPlay or as the worker's answer. The window has its
// new size before the engine starts.
void QRKMediaPlayerWindowController::probeAnswered(const QString& path, const MediaInfo& info,
                                                   ProbeOutcome outcome) {
    if (!getMediaInfo(path, info, outcome)) {
        clearMediaInformation();
        setPlayImage(false);
        emit playbackRefused(path);
        return;
    }
    // Clears the mark left by the previous file's end; otherwise stopping a screen recording would
    // close the window.
    m_reachedEnd = false;
    m_playback->playFile(path);
}

bool QRKMediaPlayerWindowController::getMediaInfo(const QString& path, const MediaInfo& info,
                                                  ProbeOutcome outcome) {
    if (outcome != ProbeOutcome::Ok) {
        const QString key =
            outcome == ProbeOutcome::PathTooLong
                ? QStringLiteral("'%@' is too long a path to be opened.")
                : QStringLiteral("'%@' isn't valid video or audio file and cannot be played.");
        platform::AlertRequest alert;
        alert.title = platform::localized("Alert");
        // The path goes in after the lookup, so the key stays constant and a translation can place
        // the path where it needs to.
        alert.message = platform::localized(key).replace(QStringLiteral("%@"), path);
        alert.buttons = {platform::localized("OK"), platform::localized("Cancel")};
        platform::dialogService().runAlert(alert);
        return false;
    }
    // Without a screen, a visible height of 1080 is assumed.
    const PlayerWindowSize size = playerWindowSize(
        info.width, info.height, barHeight(), titleHeight(),
        m_window->screen() ? m_window->screen()->availableGeometry().height() : 1080);
    // With the previous ratio still set, resizeEvent would overrule the new height.
    m_window->setAspect(0.0f, 0); // the new size first, then the constraint
    resizeKeepingTop(size.showWidth, size.showHeight);
    m_window->setAspect(size.ratio, barHeight());
    showMediaInformation(info);
    return true;
}

int QRKMediaPlayerWindowController::barHeight() const {
    // The size hint does not depend on the window's current size, so it can be used before the
    // resize.
    return m_ui->m_bar->sizeHint().height();
}

int QRKMediaPlayerWindowController::titleHeight() const {
    // Includes a bottom border if the frame has one. Before the window is first shown there is no
    // known frame, and the result is 0.
    return m_window->frameGeometry().height() - m_window->geometry().height();
}

// Sizes are of the whole frame, title included; the top edge stays.
void QRKMediaPlayerWindowController::resizeKeepingTop(int width, int height) {
    const QRect visible =
        m_window->screen() ? m_window->screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QRect frame = keepTopEdge(m_window->frameGeometry(), QSize(width, height), visible);
    const int title = titleHeight();
    const int side = m_window->frameGeometry().width() - m_window->geometry().width();
    // move() places the frame, but resize() sets the area inside it, so the frame's share is taken
    // off: 768 x 432 with a title of 30 and sides of 2 becomes 766 x 402.
    m_window->move(frame.topLeft());
    m_window->resize(frame.width() - side, frame.height() - title);
}

void QRKMediaPlayerWindowController::showOriginSize() {
    // The constraint is lifted first, or the default height would be corrected to the last video's
    // ratio.
    m_window->setAspect(0.0f, 0);
    resizeKeepingTop(defaultWidth, defaultHeight);
}

void QRKMediaPlayerWindowController::showMediaInformation(const MediaInfo& info) {
    showMediaPropertyTexts(*m_ui, mediaPropertyTexts(info));
}

// Used after a refusal as well as on closing, so the previous file's properties do not remain on
// show.
void QRKMediaPlayerWindowController::clearMediaInformation() {
    for (QLabel* label :
         {m_ui->videoCodec, m_ui->frameRate, m_ui->resolution, m_ui->videoAspectRatio,
          m_ui->audioCodec, m_ui->channels, m_ui->sampleRate, m_ui->audioBitRate})
        label->setText(QStringLiteral("--"));
}
