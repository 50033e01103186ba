/*
 * Fills only the area being repainted, in the grey the format list also uses.
 */
#include "KNXFormatView.h"

#include <QPaintEvent>
#include <QPainter>

void KNXFormatView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(kGrey, kGrey, kGrey));
}
