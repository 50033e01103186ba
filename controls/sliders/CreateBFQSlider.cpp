#include "sliders/CreateBFQSlider.h"

#include "SliderPainting.h"
#include "sliders/CreateBFQSliderDelegate.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

CreateBFQSlider::CreateBFQSlider(QWidget* parent) : QAbstractSlider(parent) {
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::NoFocus);
}

QSize CreateBFQSlider::sizeHint() const {
    return {200, 20};
}

void CreateBFQSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (m_delegate)
        m_delegate->setBMouseDown(true);
    if (rect().contains(event->position().toPoint())) {
        m_isMouseDown = true;
        setSliderDown(true);
        mouseDragged(event->position().x());
    }
    event->accept();
}

void CreateBFQSlider::mouseMoveEvent(QMouseEvent* event) {
    if (m_isMouseDown)
        mouseDragged(event->position().x());
    event->accept();
}

void CreateBFQSlider::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasDown = m_isMouseDown;
    m_isMouseDown = false;
    if (wasDown) {
        setSliderDown(false);
        emit userMoved(value());
    }
    event->accept();
}

void CreateBFQSlider::mouseDragged(double x) {
    const double v = sliders::valueAtX(x, width(), minimum(), maximum());
    setValue(int(std::lround(v)));
    update();
    emit userMoved(value());
}

void CreateBFQSlider::paintEvent(QPaintEvent* event) {
    const double fraction = sliders::fillFraction(value(), minimum(), maximum());
    const QImage picture = sliders::renderSlider(size(), fraction, sliders::KnobShape::RoundedBar,
                                                 sliders::kFillColour);
    QPainter painter(this);
    painter.drawImage(event->rect(), picture, event->rect());
}
