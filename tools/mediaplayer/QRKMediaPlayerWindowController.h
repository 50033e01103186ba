#pragma once
// The media player tool: plays one file at a time through the playback controller, sizes its
// window to the video, lists the file's codec, size and sound properties, and offers play/pause,
// step, 10 s jumps, a position slider and a volume slider with mute. Files come from the open
// panel, a drop on the drop view, the launch tile and the converter's preview. GUI thread only.
#include "KNXPlaybackController.h"
#include "MediaPropertyTexts.h"
#include "sliders/CreateBFQSliderDelegate.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class MediaPlayerWindow;
class QRJDragImageView;
class QRKNExtensionWindow;
namespace Ui {
class QRKMediaPlayerWindowController;
}

class QRKMediaPlayerWindowController : public QObject,
                                       public CreateBFQSliderDelegate,
                                       public KNXPlaybackControllerUIDelegate {
    Q_OBJECT
public:
    static constexpr int kPositionSteps = 10000; // the position slider's range
    static constexpr int defaultWidth = 800;
    static constexpr int defaultHeight = 600;

    explicit QRKMediaPlayerWindowController(QObject* parent = nullptr);
    ~QRKMediaPlayerWindowController() override;

    QRKNExtensionWindow* window() const;
    Ui::QRKMediaPlayerWindowController& ui() const { return *m_ui; }
    KNXPlaybackController& playback() { return *m_playback; }

    // Entry points.
    static bool isSupportFormat(const QString& path);
    void playSelectedFile();
    void concludeDrag(const QStringList& paths, QRJDragImageView* sender);
    // Plays path: probes it on a worker, then sizes the window and starts the engine. 0 when
    // the probe was started; -1 (after an alert, the window idle) for a path too long for the
    // probe record. A file that is not media gives the alert once probed (playbackRefused).
    // A later startPlay, stopPlay or the window's close drops an answer still to come.
    int startPlay(const QString& path);

    // Actions of the window.
    void previewWithEffects();
    void onPause();
    void stepToNextFrame();
    void rewind();
    void forward();
    void videoProgressSlider();
    void VolumeSlider();
    void muteVolume();
    void stopPlay();
    void backHome();
    void showOriginSize();
    void endPlay();

    const QString& currentFilename() const { return m_currentFilename; }
    bool isScreenRecorder() const { return m_isScreenRecorder; }
    void setIsScreenRecorder(bool value) { m_isScreenRecorder = value; }
    bool isConverterPlayer() const { return m_isConverterPlayer; }
    void setIsConverterPlayer(bool value) { m_isConverterPlayer = value; }

    // CreateBFQSliderDelegate.
    void setBMouseDown(bool down) override { m_bMouseDown = down; }
    // KNXPlaybackControllerUIDelegate.
    void playbackStatusChanged() override;
    void playbackProgress(double fraction, const QString& current) override;
    void timelinePosition(double seconds) override;

    // The hub's two player menu items (openMediaToPlayMenu, fileMediaToPlayMenu): shown while
    // the window is up, hidden when it closes.
    void setPlayerMenuItemsVisible(bool visible) { emit playerMenuItemsVisibilityChanged(visible); }

signals:
    void playerMenuItemsVisibilityChanged(bool visible);
    // The file was refused with an alert (too long a path, not media); the window is idle.
    void playbackRefused(const QString& path);

private:
    void probeAnswered(const QString& path, const MediaInfo& info, ProbeOutcome outcome);
    bool getMediaInfo(const QString& path, const MediaInfo& info, ProbeOutcome outcome);
    void showMediaInformation(const MediaInfo& info);
    void clearMediaInformation();
    void resizeKeepingTop(int width, int height);
    int barHeight() const;
    int titleHeight() const;
    // The playback stopped, the slider at its start and the picture cleared.
    void stopAndClear();
    void setTimeLabel(double seconds);
    // The slider and the time label at the position, also while paused (the poll reports only
    // while playing): after a seek or a step.
    void showPosition();
    void setPlayImage(bool pause);
    void updateMuteImage(int volume);
    void windowWillClose();
    void connectActions();

    std::unique_ptr<Ui::QRKMediaPlayerWindowController> m_ui;
    std::unique_ptr<MediaPlayerWindow> m_window;
    // Declared after the window: destroyed first, so the engine stops before the view goes.
    std::unique_ptr<KNXPlaybackController> m_playback;
    bool m_bCloseVolume = false;
    int m_nCurVolume = 100;
    QString m_currentFilename;
    QIcon img_play;
    QIcon img_pause;
    bool m_isScreenRecorder = false;
    bool m_isConverterPlayer = false;
    bool m_bMouseDown = false;
    bool m_reachedEnd = false;
    int m_probeRequest = 0; // only the newest probe's answer is acted on
};
