#pragma once
// The hub's player concern: the converter window's player buttons and sliders act on the running
// playback, and its preview plays the selected task in the media player window. The hub owns one
// and forwards its named methods here. GUI thread only.
#include <QObject>
#include <QString>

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

class MediaPlayerConcern : public QObject {
    Q_OBJECT
public:
    explicit MediaPlayerConcern(QRKMediaPlayerWindowController& player, QObject* parent = nullptr);

    QRKMediaPlayerWindowController* mediaPlayerWindowController() const { return &m_player; }

    // selectedPath: the full path of the first selected task, empty when none is selected.
    // currentWindow: the hub's current window, whose screen places the player.
    void playSelectedFile(const QString& selectedPath, bool converting, QWidget* currentWindow);
    void playOrPause(const QString& selectedPath, bool converting, QWidget* currentWindow);
    void forward();
    void rewind();
    // The converter's position slider (0..1); seeks while playing.
    void videoSlider(double fraction);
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

    QRKMediaPlayerWindowController& m_player;
    bool m_menuItemsVisible = false;
};
