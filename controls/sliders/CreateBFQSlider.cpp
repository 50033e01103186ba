/*
 * Adds a delegate notice on each followed press and a rounded-bar knob to the shared slider
 * behaviour.
 */
#include "sliders/CreateBFQSlider.h"

#include "SliderPainting.h"
#include "sliders/CreateBFQSliderDelegate.h"

CreateBFQSlider::CreateBFQSlider(QWidget* parent) : FlatSlider(parent) {}

QSize CreateBFQSlider::sizeHint() const {
    return {200, 20};
}

void CreateBFQSlider::pressStarted() {
    // The delegate is optional. Only true is sent from here; resetting the flag is left to the
    // receiver.
    if (m_delegate)
        m_delegate->setBMouseDown(true);
}

QImage CreateBFQSlider::picture() const {
    const double fraction = sliders::fillFraction(value(), minimum(), maximum());
    return sliders::renderSlider(size(), fraction, sliders::KnobShape::RoundedBar,
                                 sliders::kFillColour);
}
