/*
 * Paints the slot first, then a rounded knob cut from the style's own slider rectangle; knobRect
 * alone decides when no knob shows, by returning an empty rectangle.
 */
#include "LXScroller.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

LXScroller::LXScroller(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void LXScroller::setBEmpty(bool empty) {
    m_bEmpty = empty;
    update();
}

QRect LXScroller::knobRect() const {
    if (m_bEmpty)
        return {};
    QStyleOptionSlider option;
    initStyleOption(&option);
    QRect knob =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    knob.adjust(1, 1, -1, -1);
    const bool vertical = orientation() == Qt::Vertical;
    // Together with the inset above, a vertical slider 15 px wide gives a knob of 15 - 2 - 5 = 8
    // px.
    knob = vertical ? knob.adjusted(2, 0, -3, 0) : knob.adjusted(0, 2, 0, -3);
    const int length = vertical ? knob.height() : knob.width();
    // Measured after the inset: a slider of 19 px leaves 17 and is not drawn, one of 20 leaves 18
    // and is.
    return length < kMinimumKnobLength ? QRect() : knob;
}

void LXScroller::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(kSlotGrey, kSlotGrey, kSlotGrey));
    const QRect knob = knobRect();
    if (knob.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(knob), 4, 4);
    painter.fillPath(path, QColor(kKnobGrey, kKnobGrey, kKnobGrey));
}
