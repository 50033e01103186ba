/*
 * Draws a flat progress bar and wraps that drawing in a widget. The setters store the number and
 * call update(), so painting happens later in paintEvent, which hands both numbers on unclamped.
 * The range checks live in paintProgressBar, so value and maximum can be set in either order.
 */
#include "MyClass.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tasklist {

void paintProgressBar(QPainter& painter, const QRect& rect, int value, int maximum,
                      const QColor& fill) {
    const double trackWidth = rect.width() - 26;
    if (trackWidth <= 0)
        return;
    const double y = rect.top() + std::round((rect.height() - 6) * 0.5);
    const QRectF track(rect.left() + 6, y, trackWidth, 6);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.78125, 0.78125, 0.8203125));
    painter.drawRoundedRect(track, 3, 3);
    // A zero or negative maximum draws an empty track instead of dividing by it; 150 of 100 fills
    // the track and goes no further.
    const double share = maximum > 0 ? std::clamp(double(value) / maximum, 0.0, 1.0) : 0.0;
    if (share > 0) {
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(track.left(), y, trackWidth * share, 6), 3, 3);
    }
    painter.restore();
}

} // namespace tasklist

MyClass::MyClass(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(14);
}

void MyClass::setValue(int value) {
    m_value = value;
    update();
}

void MyClass::setMaximum(int maximum) {
    m_maximum = maximum;
    update();
}

void MyClass::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    tasklist::paintProgressBar(painter, rect(), m_value, m_maximum, palette().color(QPalette::Mid));
}
