// The position and volume sliders, pressed with QTest and painted into images: where a press
// puts the value, how much of the track is filled, the knob's place, a range of zero, the
// disabled volume slider and the press report to the delegate.
#include "../window/ControlsApplication.h"

#include "sliders/CreateBFQSlider.h"
#include "sliders/CreateBFQSliderDelegate.h"
#include "sliders/CreateBFQVolumeSlider.h"
#include "sliders/SliderPainting.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 212; // a track of 200
constexpr int kHeight = 20;

struct PressRecorder : CreateBFQSliderDelegate {
    void setBMouseDown(bool down) override { presses.push_back(down); }
    std::vector<bool> presses;
};

// render() paints the slider without showing it. The slider must be resized first, as the image
// takes its size.
QImage painted(QWidget& slider) {
    QImage image(slider.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    slider.render(&image);
    return image;
}

// Each channel may be off by up to tolerance, which leaves room for rounding in blending; alpha is
// not compared.
bool near(QColor a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

struct ClickCase {
    const char* name;
    int x;
    int expected; // on a 0..1000 slider
};

// GoogleTest finds this through the argument's type, so it has to stay in the namespace of
// ClickCase; failures then show the case's name.
void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

// The expected values are the press point over the full width, not over the track: 106 / 212 of
// 1000 is 500, and 211 / 212 gives 995.3. A press on the last pixel therefore stops just short of
// the maximum.
const ClickCase kClicks[] = {
    {"LeftEdge", 0, 0},
    {"Middle", kWidth / 2, 500},
    {"RightEdge", kWidth - 1, 995},
};

class SliderClickTest : public ::testing::TestWithParam<ClickCase> {
protected:
    // The temporary object goes at once, but the QApplication it makes with new stays. It must
    // exist before the test body creates its sliders.
    void SetUp() override { controlstest::Application(); }
};

TEST_P(SliderClickTest, APressSetsTheValueAtThePoint) {
    const ClickCase& c = GetParam();
    CreateBFQSlider position;
    CreateBFQVolumeSlider volume;
    for (QAbstractSlider* slider :
         {static_cast<QAbstractSlider*>(&position), static_cast<QAbstractSlider*>(&volume)}) {
        slider->setRange(0, 1000);
        // 300 is none of the expected values, so a press that did nothing would fail in each case.
        slider->setValue(300);
        slider->resize(kWidth, kHeight);
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(c.x, kHeight / 2));
        EXPECT_NEAR(slider->value(), c.expected, 1) << slider->metaObject()->className();
    }
}

INSTANTIATE_TEST_SUITE_P(Points, SliderClickTest, ::testing::ValuesIn(kClicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sliders, DragsPastTheEndsClampToTheRange) {
    controlstest::Application app;
    CreateBFQSlider slider;
    slider.setRange(0, 100);
    slider.resize(kWidth, kHeight);
    std::vector<int> actions;
    QObject::connect(&slider, &CreateBFQSlider::userMoved, [&](int v) { actions.push_back(v); });
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(50, 10));
    // With the button held, the points x = 252 and then x = -30 lie outside the slider, and the
    // value must stop at 100 and 0 rather than run on. The slider also stays marked as pressed
    // until the release.
    QTest::mouseMove(&slider, QPoint(kWidth + 40, 10));
    EXPECT_EQ(slider.value(), 100);
    QTest::mouseMove(&slider, QPoint(-30, 10));
    EXPECT_EQ(slider.value(), 0);
    EXPECT_TRUE(slider.isMouseDown());
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(-30, 10));
    EXPECT_FALSE(slider.isMouseDown());
    // Press, two drags and the release each send the action.
    EXPECT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions.back(), 0);
}

TEST(Sliders, EveryPressIsToldToTheDelegate) {
    controlstest::Application app;
    CreateBFQSlider slider;
    PressRecorder delegate;
    slider.setDelegate(&delegate);
    slider.resize(kWidth, kHeight);
    // Inside the track, and beside it on the inset where no track is drawn.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(2, 1));
    // Two clicks give two entries, both true: the releases add no false through this call.
    EXPECT_EQ(delegate.presses, (std::vector<bool>{true, true}));
}

TEST(Sliders, AFullValueFillsTheWholeTrackAndPutsTheKnobAtItsEnd) {
    controlstest::Application app;
    CreateBFQSlider slider;
    slider.setRange(0, 100);
    slider.setValue(100);
    slider.resize(kWidth, kHeight);
    const sliders::SliderGeometry g =
        sliders::sliderGeometry(slider.size(), 1.0, sliders::KnobShape::RoundedBar);
    // For a full value the fill is the whole 200-pixel track and the knob starts at x = 200. The
    // pixel checked for it below, x = 206, is then 6 pixels into the knob.
    EXPECT_EQ(g.fill.width(), kWidth - 12);
    EXPECT_EQ(g.knob.x(), kWidth - 12);
    const QImage image = painted(slider);
    const int y = g.track.center().y();
    EXPECT_TRUE(near(image.pixelColor(20, y), sliders::kFillColour)) << "filled near the start";
    EXPECT_TRUE(near(image.pixelColor(kWidth - 20, y), sliders::kFillColour));
    EXPECT_TRUE(near(image.pixelColor(kWidth - 6, g.knob.center().y()), sliders::kKnobColour));
}

TEST(Sliders, HalfValueFillsHalfTheTrackAndTheRestIsGrey) {
    controlstest::Application app;
    CreateBFQVolumeSlider slider;
    slider.setRange(0, 100);
    slider.setValue(50);
    slider.resize(kWidth, kHeight);
    const QImage image = painted(slider);
    const int y = kHeight / 2;
    EXPECT_TRUE(near(image.pixelColor(40, y), sliders::kFillColour));
    EXPECT_TRUE(near(image.pixelColor(180, y), sliders::kTrackColour));
    // With 6 pixels before the track, half of its 200 ends at x = 6 + 100 = 106, where the knob
    // lies over the fill.
    EXPECT_TRUE(near(image.pixelColor(106, y), sliders::kKnobColour)) << "knob over the end";
}

TEST(Sliders, ARangeOfZeroDrawsAnEmptyTrack) {
    controlstest::Application app;
    // An empty range and a reversed one both give 0, without dividing by zero, and a value beyond
    // the maximum is held at 1.
    EXPECT_EQ(sliders::fillFraction(5, 0, 0), 0.0);
    EXPECT_EQ(sliders::fillFraction(5, 10, 0), 0.0);
    EXPECT_EQ(sliders::fillFraction(15, 0, 10), 1.0);
    CreateBFQSlider slider;
    slider.setRange(0, 0);
    slider.resize(kWidth, kHeight);
    const QImage image = painted(slider);
    EXPECT_TRUE(near(image.pixelColor(100, kHeight / 2), sliders::kTrackColour));
    // A zero-size control draws nothing and does not fail.
    EXPECT_TRUE(
        sliders::renderSlider(QSize(0, 0), 0.5, sliders::KnobShape::Circle, sliders::kFillColour)
            .isNull());
}

TEST(Sliders, ADisabledVolumeSliderIgnoresPressesAndFillsMuted) {
    controlstest::Application app;
    CreateBFQVolumeSlider slider;
    slider.setRange(0, 100);
    slider.setValue(60);
    slider.resize(kWidth, kHeight);
    slider.setEnabled(false);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(slider.value(), 60);
    const QImage image = painted(slider);
    EXPECT_TRUE(near(image.pixelColor(40, kHeight / 2), sliders::kDisabledFillColour));
    // The same press now counts: 10 / 212 of 100 is about 5. So the 60 above was kept because the
    // slider was disabled, not because the point missed it.
    slider.setEnabled(true);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_LT(slider.value(), 10);
}

} // namespace
