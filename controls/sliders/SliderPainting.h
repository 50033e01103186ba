#pragma once
// The drawing and the click mapping the position and volume sliders share: a flat rounded track,
// its filled part up to the value, and a knob over the end of the fill.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

namespace sliders {

enum class KnobShape { RoundedBar, Circle }; // position slider 12 x 8, volume slider 12 x 12

inline const QColor kTrackColour = QColor::fromRgbF(0.33203125f, 0.33203125f, 0.33203125f);
inline const QColor kFillColour = QColor::fromRgbF(0.1015625f, 0.55078125f, 0.8203125f);
inline const QColor kKnobColour = QColor::fromRgbF(0.78125f, 0.78125f, 0.8203125f);
inline const QColor kDisabledFillColour = QColor::fromRgbF(0.26171875f, 0.3203125f, 0.3828125f);

// The filled share of the track: (value - minimum) / (maximum - minimum) within 0..1; 0 for an
// empty or reversed range.
double fillFraction(double value, double minimum, double maximum);

// The value at x in a control `width` wide: minimum left of it, maximum at or past its right
// edge, else in proportion.
double valueAtX(double x, double width, double minimum, double maximum);

struct SliderGeometry {
    QRect track;
    QRect fill; // empty when nothing is filled
    QRect knob;
};
// Where the parts lie in a control of `size` (top-left origin) for a filled share.
SliderGeometry sliderGeometry(QSize size, double fraction, KnobShape knob);

// The control's picture: drawn off-screen, then copied onto the widget by the caller.
QImage renderSlider(QSize size, double fraction, KnobShape knob, const QColor& fillColour);

} // namespace sliders
