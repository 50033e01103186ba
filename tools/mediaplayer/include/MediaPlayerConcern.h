#pragma once
// The hub's player concern: it holds the media player window for the whole run, the converter
// window's player buttons and sliders act on the running playback through it, and its preview
// plays the selected task in the media player window. The hub owns one and forwards its named
// methods here. GUI thread only.
#include "sliders/CreateBFQSliderDelegate.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QRKMediaPlayerWindowController;
class QWidget;

// The converter's four player buttons (_btnFWD, _btnPlayOrPause, _btnBack, _btnStop) and the
// image of the play/pause button.
struct PlayerButtonStatus {
    bool forwardEnabled = false;
    bool playOrPauseEnabled = false;
    bool backEnabled = false;
    bool stopEnabled = false;
    bool pauseImage = false;
    bool operator==(const PlayerButtonStatus&) const = default;
};

// The converter's position slider reports its presses here (its delegate), so the preview's
// progress leaves the slider alone while it is held.
class MediaPlayerConcern : public QObject, public CreateBFQSliderDelegate {
    Q_OBJECT
public:
    // Makes the media player window and keeps it.
    explicit MediaPlayerConcern(QObject* parent = nullptr);
    // Works with a player window that the caller keeps.
    explicit MediaPlayerConcern(QRKMediaPlayerWindowController& player, QObject* parent = nullptr);
    ~MediaPlayerConcern() override;

    QRKMediaPlayerWindowController* mediaPlayerWindowController() const { return &m_player; }
    // For the tool windows' hooks: the player is up as the converter's preview.
    bool isConverterPreviewPlayerOpen() const;

    // selectedPath: the full path of the first selected task, empty when none is selected.
    // currentWindow: the hub's current window, whose screen places the player.
    void playSelectedFile(const QString& selectedPath, bool converting, QWidget* currentWindow);
    void playOrPause(const QString& selectedPath, bool converting, QWidget* currentWindow);
    void forward();
    void rewind();
    // The converter's position slider (0..1): seeks while playing; the press has ended.
    void videoSlider(double fraction);
    void setBMouseDown(bool down) override { m_bMouseDownOnVideoPosSlider = down; }
    bool bMouseDownOnVideoPosSlider() const { return m_bMouseDownOnVideoPosSlider; }
    // The converter's volume slider; returns the image name of its mute button.
    QString volumeSlider(int value);
    // Stops the converter's preview (the hub's stopPlay).
    void stopPlay();

    // The buttons for the list and run state; nothing to change in the states between.
    std::optional<PlayerButtonStatus> updatePlayerButtonStatus(int taskCount,
                                                               bool converting) const;
    std::optional<PlayerButtonStatus> updatePlayerButtonStatus1() const;
    static PlayerButtonStatus enablePlayerButton(bool enable);

    // The hub's two menu items (openMediaToPlayMenu, fileMediaToPlayMenu).
    bool playerMenuItemsVisible() const { return m_menuItemsVisible; }

signals:
    void playerMenuItemsVisibilityChanged(bool visible);

private:
    void setMenuItemsVisible(bool visible);

    std::unique_ptr<QRKMediaPlayerWindowController> m_ownPlayer; // null when the caller keeps it
    QRKMediaPlayerWindowController& m_player;
    bool m_menuItemsVisible = false;
    bool m_bMouseDownOnVideoPosSlider = false;
};
