/*
 * Painting moves the bitmap out of m_canvas, so a later repaint draws nothing until another is
 * set. Setting one requests no repaint. A picture larger than the view gets negative offsets and
 * is cropped evenly.
 */
#include "MyVideoPlayerView.h"

#include <QPainter>

#include <utility>

MyVideoPlayerView::MyVideoPlayerView(QWidget* parent) : QWidget(parent) {}

void MyVideoPlayerView::setContextRefCanvasBitmap(QImage bitmap) {
    m_canvas = std::move(bitmap);
}

void MyVideoPlayerView::paintEvent(QPaintEvent* /*event*/) {
    if (m_canvas.isNull()) {
        return;
    }
    const QImage picture = std::exchange(m_canvas, QImage()); // drawn once
    const float x = float(width() - m_displayWidth) / 2.0f;
    const float y = float(height() - m_displayHeight) / 2.0f;
    QPainter painter(this);
    painter.drawImage(QRectF(x, y, m_displayWidth, m_displayHeight), picture);
}
