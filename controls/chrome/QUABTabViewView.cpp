/*
 * Fills just the exposed part of the panel when painting.
 */
#include "QUABTabViewView.h"

#include <QPaintEvent>
#include <QPainter>

void QUABTabViewView::paintEvent(QPaintEvent* event) {
    QPainter(this).fillRect(event->rect(), QColor::fromRgb(kBackground));
}
