#pragma once
// Hides a window on a close request instead of closing it, after telling the hub to stop the
// playback it shows (the hub's stopPlay).
#include <QObject>

#include <functional>

class QWidget;

class QRKPlayerWindowController : public QObject {
    Q_OBJECT
public:
    QRKPlayerWindowController(QWidget* window, std::function<void()> stopPlay,
                              QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<void()> m_stopPlay;
};
