/*
 * Supplies the shared slider with a round knob and a fill colour that depends on the enabled
 * state.
 */
#include "sliders/CreateBFQVolumeSlider.h"

#include "SliderPainting.h"

CreateBFQVolumeSlider::CreateBFQVolumeSlider(QWidget* parent) : FlatSlider(parent) {}

QSize CreateBFQVolumeSlider::sizeHint() const {
    return {100, 20};
}

QImage CreateBFQVolumeSlider::picture() const {
    const double fraction = sliders::fillFraction(value(), minimum(), maximum());
    // QWidget repaints when its enabled state changes, so the colour needs no separate update.
    const QColor fill = isEnabled() ? sliders::kFillColour : sliders::kDisabledFillColour;
    return sliders::renderSlider(size(), fraction, sliders::KnobShape::Circle, fill);
}
