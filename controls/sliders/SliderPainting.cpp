/*
 * Holds the arithmetic and drawing behind the sliders. For painting, fillFraction turns a value
 * into a share of the range, sliderGeometry turns that into rectangles, and renderSlider paints
 * track, fill and knob in that order so the knob lies on top. For input, valueAtX maps a pointer
 * position back to a value.
 */
#include "SliderPainting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sliders {

namespace {
constexpr int kTrackInset = 6;
constexpr int kTrackHeight = 6;
constexpr double kTrackRadius = 3.0;
constexpr int kKnobWidth = 12;
} // namespace

double fillFraction(double value, double minimum, double maximum) {
    // The negated test catches an empty or reversed range and NaN bounds alike, and keeps the
    // division below from a zero divisor.
    if (!(maximum > minimum))
        return 0.0;
    return std::clamp((value - minimum) / (maximum - minimum), 0.0, 1.0);
}

double valueAtX(double x, double width, double minimum, double maximum) {
    if (x < 0.0 || width <= 0.0)
        return minimum;
    if (x >= width)
        return maximum;
    // Scales over the full control width, not the inset track.
    return x * (maximum - minimum) / width + minimum;
}

SliderGeometry sliderGeometry(QSize size, double fraction, KnobShape knob) {
    const int width = size.width();
    const int height = size.height();
    const int trackWidth = std::max(0, width - 2 * kTrackInset);
    // Measured from the bottom edge as the control's layout is given; turned to top-left here.
    const int trackBottom = int(std::lround((height - kTrackHeight) / 2.0));
    // An odd spare pixel goes below the track: height 21 gives 8 below and 7 above.
    const int trackTop = height - trackBottom - kTrackHeight;
    SliderGeometry g;
    g.track = QRect(kTrackInset, trackTop, trackWidth, kTrackHeight);
    const int filled = int(std::lround(trackWidth * fraction));
    if (filled > 0)
        g.fill = QRect(kTrackInset, trackTop, filled, kTrackHeight);
    // The inset is left out because it equals half the knob's width, which centres the knob on the
    // fill's end: width 200 at fraction 0.5 fills 94, so the fill ends at 100 and the knob spans
    // 94 to 106.
    const int knobX = std::max(0, filled);
    if (knob == KnobShape::RoundedBar) {
        const int knobBottom = trackBottom - 1;
        g.knob = QRect(knobX, height - knobBottom - 8, kKnobWidth, 8);
    } else {
        // Reaches 3 px past the track on both sides: at height 20 the track spans 7 to 13 and the
        // circle 4 to 16.
        const int knobBottom = trackBottom - 3;
        g.knob = QRect(knobX, height - knobBottom - 12, kKnobWidth, 12);
    }
    return g;
}

QImage renderSlider(QSize size, double fraction, KnobShape knob, const QColor& fillColour) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size.isEmpty())
        return image;
    const SliderGeometry g = sliderGeometry(size, fraction, knob);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTrackColour);
    painter.drawRoundedRect(g.track, kTrackRadius, kTrackRadius);
    // The fill stays an empty rectangle when its width rounds to 0.
    if (!g.fill.isEmpty()) {
        painter.setBrush(fillColour);
        painter.drawRoundedRect(g.fill, kTrackRadius, kTrackRadius);
    }
    painter.setBrush(kKnobColour);
    if (knob == KnobShape::RoundedBar)
        painter.drawRoundedRect(g.knob, 2.0, 2.0);
    else
        painter.drawEllipse(g.knob);
    return image;
}

} // namespace sliders
