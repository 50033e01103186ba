#pragma once
// The launch window's two pages of launch buttons (video, audio) and their selector buttons.
// Switching pages fades the old page out while it slides off and the new one in while it slides
// into place, 0.3 s each, both at once.
#include <QObject>
#include <QPointer>

class QParallelAnimationGroup;
class QToolButton;
class QWidget;

class LaunchCategoryPages : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 300;

    LaunchCategoryPages(QWidget* container, QWidget* videoPage, QWidget* audioPage,
                        QToolButton* videoButton, QToolButton* audioButton, QObject* parent);

    bool isShowAudioCategory() const { return m_showAudio; }
    // Sender videoButton while the audio page shows, or audioButton while the video page shows:
    // switches; anything else does nothing.
    void select(QObject* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateButtonImages();
    void placePages();

    QWidget* m_container;
    QWidget* m_videoPage;
    QWidget* m_audioPage;
    QToolButton* m_videoButton;
    QToolButton* m_audioButton;
    bool m_showAudio = false;
    QPointer<QParallelAnimationGroup> m_running;
};
