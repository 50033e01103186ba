/*
 * Holds the window to a picture ratio by correcting the height after each resize.
 */
#include "MediaPlayerWindow.h"

#include <QResizeEvent>

#include <cmath>
#include <cstdlib>

MediaPlayerWindow::MediaPlayerWindow(QWidget* parent) : QRKNExtensionWindow(parent) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
}

// Only stores the values; they take effect at the next resize event.
void MediaPlayerWindow::setAspect(float ratio, int barHeight) {
    m_ratio = ratio;
    m_barHeight = barHeight;
}

void MediaPlayerWindow::resizeEvent(QResizeEvent* event) {
    QRKNExtensionWindow::resizeEvent(event);
    if (m_ratio <= 0.0f || isAnimating())
        return;
    const int width = event->size().width();
    // Width 1280 at 16:9 with a bar of 60 wants 720 + 60 = 780.
    const int wanted = int(std::lround(double(width) / double(m_ratio))) + m_barHeight;
    // A difference of a pixel is rounding; resizing for it would go back and forth.
    if (std::abs(event->size().height() - wanted) > 1)
        resize(width, wanted);
}
