#include "sliders/CreateBFQVolumeSlider.h"

#include "SliderPainting.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

CreateBFQVolumeSlider::CreateBFQVolumeSlider(QWidget* parent) : QAbstractSlider(parent) {
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::NoFocus);
}

QSize CreateBFQVolumeSlider::sizeHint() const {
    return {100, 20};
}

void CreateBFQVolumeSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    if (rect().contains(event->position().toPoint())) {
        m_isMouseDown = true;
        setSliderDown(true);
        mouseDragged(event->position().x());
    }
    event->accept();
}

void CreateBFQVolumeSlider::mouseMoveEvent(QMouseEvent* event) {
    if (m_isMouseDown && isEnabled())
        mouseDragged(event->position().x());
    event->accept();
}

void CreateBFQVolumeSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (m_isMouseDown)
        setSliderDown(false);
    m_isMouseDown = false;
    event->accept();
}

void CreateBFQVolumeSlider::mouseDragged(double x) {
    const double v = sliders::valueAtX(x, width(), minimum(), maximum());
    setValue(int(std::lround(v)));
    update();
    emit userMoved(value());
}

void CreateBFQVolumeSlider::paintEvent(QPaintEvent* event) {
    const double fraction = sliders::fillFraction(value(), minimum(), maximum());
    const QColor fill = isEnabled() ? sliders::kFillColour : sliders::kDisabledFillColour;
    const QImage picture =
        sliders::renderSlider(size(), fraction, sliders::KnobShape::Circle, fill);
    QPainter painter(this);
    painter.drawImage(event->rect(), picture, event->rect());
}
