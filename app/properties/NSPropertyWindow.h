#pragma once
// The media properties window: video codec, frame rate, resolution and aspect ratio; audio
// codec, channels, sample rate and bit rate of one file. OK hides it. It stays above the other
// windows while shown. GUI thread only.
#include <QObject>

#include <memory>

class QWidget;
struct MediaInfo;
namespace Ui {
class PropertyWindow;
}

class NSPropertyWindow : public QObject {
    Q_OBJECT
public:
    explicit NSPropertyWindow(QObject* parent = nullptr);
    ~NSPropertyWindow() override;

    QWidget* window() const { return m_window.get(); }
    Ui::PropertyWindow& ui() const { return *m_ui; }

    // Fills the eight value texts from a probe record.
    void ShowMediaInfomation(const MediaInfo& info);
    void OK();

private:
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<Ui::PropertyWindow> m_ui;
};
