/*
 * Connects the converter's controls to a media player window: it starts, toggles, seeks and stops
 * playback and works out which buttons and volume picture to show. The player is either created
 * here or borrowed, and later calls go through the same reference. Starting a file puts the player
 * in converter mode, which stopPlay and isConverterPreviewPlayerOpen check so that they ignore
 * other uses of the player. Menu visibility, whether changed here or by the player, passes through
 * one setter.
 */
#include "MediaPlayerConcern.h"

#include "QRKMediaPlayerWindowController.h"
#include "window/QRKNExtensionWindow.h"

#include <QScreen>

// m_player refers to the object held by m_ownPlayer, so m_ownPlayer must be declared before it in
// the class.
MediaPlayerConcern::MediaPlayerConcern(QObject* parent)
    : QObject(parent), m_ownPlayer(std::make_unique<QRKMediaPlayerWindowController>()),
      m_player(*m_ownPlayer) {
    connect(&m_player, &QRKMediaPlayerWindowController::playerMenuItemsVisibilityChanged, this,
            &MediaPlayerConcern::setMenuItemsVisible);
}

// The player is borrowed and must outlive this object; m_ownPlayer stays empty.
MediaPlayerConcern::MediaPlayerConcern(QRKMediaPlayerWindowController& player, QObject* parent)
    : QObject(parent), m_player(player) {
    connect(&m_player, &QRKMediaPlayerWindowController::playerMenuItemsVisibilityChanged, this,
            &MediaPlayerConcern::setMenuItemsVisible);
}

// Defined here, where the player's header is included, because unique_ptr needs the complete type
// to delete it.
MediaPlayerConcern::~MediaPlayerConcern() = default;

bool MediaPlayerConcern::isConverterPreviewPlayerOpen() const {
    return m_player.isConverterPlayer() && m_player.window()->isVisible();
}

void MediaPlayerConcern::playSelectedFile(const QString& selectedPath, bool converting,
                                          QWidget* currentWindow) {
    if (converting || selectedPath.isEmpty())
        return;
    m_player.setIsConverterPlayer(true);
    m_player.startPlay(selectedPath);
    setMenuItemsVisible(true);
    QRKNExtensionWindow* window = m_player.window();
    window->show();
    // An opacity below 1 marks a window that has not been placed yet. Once it is 1, later files
    // leave the position alone. On a 1500 by 1000 screen at the origin, a window 300 high goes to
    // x 300, y 700.
    if (window->windowOpacity() < 1.0) {
        const QScreen* screen =
            currentWindow && currentWindow->screen() ? currentWindow->screen() : window->screen();
        if (screen) {
            const QRect area = screen->geometry();
            window->move(area.x() + area.width() / 5,
                         area.y() + area.height() - window->frameGeometry().height());
        }
        window->setWindowOpacity(1.0);
    }
    window->raise();
}

void MediaPlayerConcern::playOrPause(const QString& selectedPath, bool converting,
                                     QWidget* currentWindow) {
    if (converting)
        return;
    KNXPlaybackController& playback = m_player.playback();
    // A file already playing or paused is toggled whatever is selected now; the selection matters
    // only when a new playback starts.
    if (playback.isPlaying() || playback.isPaused())
        playback.tooglePlayAndPause();
    else
        playSelectedFile(selectedPath, converting, currentWindow);
}

void MediaPlayerConcern::forward() {
    m_player.playback().seekBy(10.0);
}

void MediaPlayerConcern::rewind() {
    m_player.playback().seekBy(-10.0);
}

void MediaPlayerConcern::videoSlider(double fraction) {
    // Cleared even when nothing plays and the seek is skipped, so the slider does not stay marked
    // as held.
    m_bMouseDownOnVideoPosSlider = false;
    if (m_player.playback().isPlaying())
        m_player.playback().seekToPosition(fraction);
}

// The value is passed on without clamping. 100 and above gives picture 3, 50 to 99 picture 2, 1 to
// 49 picture 1, and 0 or less the mute picture.
QString MediaPlayerConcern::volumeSlider(int value) {
    m_player.playback().setM_volume(value);
    if (value >= 100)
        return QStringLiteral("VolumeMeter3.tif");
    if (value >= 50)
        return QStringLiteral("VolumeMeter2.tif");
    if (value >= 1)
        return QStringLiteral("VolumeMeter1.tif");
    return QStringLiteral("VolumeMeterMute.tif");
}

void MediaPlayerConcern::stopPlay() {
    if (m_player.isConverterPlayer())
        m_player.stopPlay();
}

std::optional<PlayerButtonStatus>
MediaPlayerConcern::updatePlayerButtonStatus(int taskCount, bool converting) const {
    if (taskCount == 0 || converting)
        return enablePlayerButton(false);
    return updatePlayerButtonStatus1();
}

// States other than 1, 2 and 4 return no value, which differs from all buttons off: the caller
// gets no new status to apply.
std::optional<PlayerButtonStatus> MediaPlayerConcern::updatePlayerButtonStatus1() const {
    switch (m_player.playback().state()) {
    case 1:
        return PlayerButtonStatus{false, true, false, false, false};
    case 2:
        return PlayerButtonStatus{true, true, true, true, false};
    case 4:
        return PlayerButtonStatus{true, true, true, true, true};
    default:
        return std::nullopt;
    }
}

PlayerButtonStatus MediaPlayerConcern::enablePlayerButton(bool enable) {
    return PlayerButtonStatus{enable, enable, enable, enable, false};
}

void MediaPlayerConcern::setMenuItemsVisible(bool visible) {
    // Both playSelectedFile and the player's signal can report the same value, and this check
    // keeps the signal to real changes. The field is set before emitting, so a slot that calls
    // back sees the new value.
    if (m_menuItemsVisible == visible)
        return;
    m_menuItemsVisible = visible;
    emit playerMenuItemsVisibilityChanged(visible);
}
