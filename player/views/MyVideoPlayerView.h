#pragma once
// Shows one still picture (the canvas bitmap) once, centred at displayWidth x displayHeight; the
// view lets go of the picture after drawing it.
#include <QImage>
#include <QWidget>

class MyVideoPlayerView : public QWidget {
public:
    explicit MyVideoPlayerView(QWidget* parent = nullptr);

    // The view keeps the picture until it has drawn it; a null image means none.
    void setContextRefCanvasBitmap(QImage bitmap);
    const QImage& contextRefCanvasBitmap() const { return m_canvas; }
    void setDisplayWidth(int width) { m_displayWidth = width; }
    void setDisplayHeight(int height) { m_displayHeight = height; }
    int displayWidth() const { return m_displayWidth; }
    int displayHeight() const { return m_displayHeight; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_canvas;
    int m_displayWidth = 0;
    int m_displayHeight = 0;
};
