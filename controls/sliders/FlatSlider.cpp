/*
 * Turns mouse events into values and copies the subclass's picture to the screen. A press inside
 * the widget sets m_isMouseDown, moves act only while it is set, and the release clears it;
 * mouseDragged does the conversion for both press and move.
 */
#include "sliders/FlatSlider.h"

#include "SliderPainting.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

FlatSlider::FlatSlider(QWidget* parent) : QAbstractSlider(parent) {
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::NoFocus);
}

void FlatSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !followsPointer()) {
        event->ignore();
        return;
    }
    pressStarted();
    // The hook above has already run by now, so the subclass is told before the first userMoved.
    if (rect().contains(event->position().toPoint())) {
        m_isMouseDown = true;
        setSliderDown(true);
        mouseDragged(event->position().x());
    }
    event->accept();
}

void FlatSlider::mouseMoveEvent(QMouseEvent* event) {
    if (m_isMouseDown && followsPointer())
        mouseDragged(event->position().x());
    event->accept();
}

void FlatSlider::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasDown = m_isMouseDown;
    m_isMouseDown = false;
    if (wasDown) {
        setSliderDown(false);
        if (reportsRelease())
            emit userMoved(value());
    }
    event->accept();
}

void FlatSlider::mouseDragged(double x) {
    const double v = sliders::valueAtX(x, width(), minimum(), maximum());
    // Rounds to the nearest integer: range 0 to 100, width 200 and x 51 give 25.5, stored as 26.
    setValue(int(std::lround(v)));
    update();
    // Emitted even when the rounded value is unchanged.
    emit userMoved(value());
}

void FlatSlider::paintEvent(QPaintEvent* event) {
    const QImage image = picture();
    QPainter painter(this);
    painter.drawImage(event->rect(), image, event->rect());
}
