// The window chrome: the tab bar's selection rule and clicks, the dark scroller's knob, and the
// 12 px scroll bars.
#include "../window/ControlsApplication.h"

#include "chrome/KNXMainBackgroundView.h"
#include "chrome/LXScroller.h"
#include "chrome/QUABTabCell.h"
#include "chrome/QUABTabView.h"
#include "chrome/QUABTabViewView.h"
#include "chrome/ScrollBarStyle.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A highlighted segment of -1 means none, and the selected one is then shown. Any other value
// takes its place in the display without changing the selection.
TEST(QUABTabCell, HighlightMinusOneShowsTheSelectedSegmentAndClicksSelect) {
    controlstest::Application app;
    QUABTabCell bar;
    bar.resize(300, 30);
    for (const char* label : {"Video", "Audio", "Effects"})
        bar.addSegment(label);
    EXPECT_EQ(bar.highlightedSegment(), -1);
    bar.setSelectedSegment(1);
    EXPECT_FALSE(bar.showsSelected(0));
    EXPECT_TRUE(bar.showsSelected(1));
    bar.setHighlightedSegment(2);
    EXPECT_TRUE(bar.showsSelected(2));
    EXPECT_FALSE(bar.showsSelected(1)) << "the highlighted segment wins";

    QSignalSpy clicked(&bar, &QUABTabCell::segmentClicked);
    // Three segments share 300 px, 100 each, so x = 20 hits segment 0. The click moves both
    // selection and highlight, so the earlier highlight on 2 cannot hide the new choice.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_EQ(bar.selectedSegment(), 0);
    EXPECT_EQ(bar.highlightedSegment(), 0);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(bar.segmentRect(2), QRect(200, 0, 100, 30));
}

TEST(QUABTabView, PagesAndBarStayInStep) {
    controlstest::Application app;
    QUABTabView tabs;
    // The bar takes its height from the image: 0 without one, 34 with the image below.
    EXPECT_EQ(tabs.barHeight(), 0) << "no bar image: no bar";
    QImage bar(10, 34, QImage::Format_ARGB32);
    bar.fill(Qt::darkGray);
    tabs.setBarImage(bar);
    tabs.resize(400, 300);
    // The pages are declared after the tab view and so destroyed before it. A Qt parent deletes
    // the children it still has, which must not happen to objects on the stack.
    QWidget first, second;
    tabs.addTab(&first, "One");
    tabs.addTab(&second, "Two");
    // The bar takes 34 of the 300 px in height, which leaves 266 for the page, starting at y = 34.
    EXPECT_EQ(tabs.contentRect(), QRect(0, 34, 400, 266));
    EXPECT_EQ(tabs.minimumSizeHint(), QSize(0, 34));
    tabs.selectTab(1);
    EXPECT_EQ(tabs.currentPage(), &second);
    EXPECT_EQ(tabs.segmentedControl()->selectedSegment(), 1);
    // Two segments share 400 px, so x = 20 lies in the first. A click on the bar must change the
    // page, just as selectTab moved the bar.
    QTest::mouseClick(tabs.segmentedControl(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(tabs.currentPage(), &first);
    // The page removed is the current one, so the remaining page has to take over.
    tabs.removeTab(0);
    EXPECT_EQ(tabs.segmentedControl()->segmentCount(), 1);
    EXPECT_EQ(tabs.currentPage(), &second);
}

TEST(LXScroller, KnobHiddenWhenEmptyOrShorterThanEighteen) {
    controlstest::Application app;
    LXScroller scroller;
    scroller.resize(12, 200);
    scroller.setRange(0, 100);
    scroller.setPageStep(100);
    // A new scroller starts out empty and has no knob, whatever its range and page step say.
    EXPECT_TRUE(scroller.bEmpty());
    EXPECT_TRUE(scroller.knobRect().isEmpty());
    scroller.setBEmpty(false);
    const QRect knob = scroller.knobRect();
    ASSERT_FALSE(knob.isEmpty());
    EXPECT_GE(knob.height(), LXScroller::kMinimumKnobLength);
    EXPECT_LT(knob.width(), 12 - 4) << "narrowed to leave a margin";
    // One step in 100000 on a 40 px track would give a knob far below a pixel. It may be hidden or
    // held at the minimum length, but nothing in between.
    scroller.setRange(0, 100000);
    scroller.setPageStep(1);
    scroller.resize(12, 40);
    EXPECT_TRUE(scroller.knobRect().isEmpty() ||
                scroller.knobRect().height() >= LXScroller::kMinimumKnobLength);
    QImage picture(scroller.size(), QImage::Format_ARGB32);
    scroller.setBEmpty(true);
    scroller.render(&picture);
    EXPECT_EQ(QColor(picture.pixel(6, 20)), QColor(17, 17, 17)) << "only the slot";
}

TEST(ScrollBarStyle, EveryScrollBarIsTwelvePixelsWide) {
    controlstest::Application app;
    chrome::installScrollBarStyle(*qApp);
    // The second call must leave the width at 12 and the style still recognisable.
    chrome::installScrollBarStyle(*qApp); // once is enough
    QScrollBar plain(Qt::Vertical);
    EXPECT_EQ(plain.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &plain), 12);
    EXPECT_EQ(plain.sizeHint().width(), 12);
    EXPECT_TRUE(qobject_cast<chrome::ScrollBarStyle*>(qApp->style()));
}

TEST(ChromeBackgrounds, PanelsPaintTheirColoursAndBars) {
    controlstest::Application app;
    QUABTabViewView panel;
    panel.resize(40, 20);
    QImage picture(panel.size(), QImage::Format_ARGB32);
    panel.render(&picture);
    EXPECT_EQ(QColor(picture.pixel(20, 10)), QColor(49, 51, 56));

    KNXMainBackgroundView bars;
    bars.resize(60, 200);
    QImage drawn(bars.size(), QImage::Format_ARGB32);
    // Magenta marks what was not painted. The empty render flags leave out the window background,
    // which would otherwise cover the marks between the bars.
    drawn.fill(Qt::magenta);
    bars.render(&drawn, {}, {}, QWidget::RenderFlags()); // without the window background
    // Rows 2 and 197 of 200 lie 2 px inside the top and bottom edges; row 100 is the middle.
    EXPECT_NE(QColor(drawn.pixel(30, 2)), QColor(Qt::magenta)) << "top bar";
    EXPECT_NE(QColor(drawn.pixel(30, 197)), QColor(Qt::magenta)) << "bottom bar";
    EXPECT_EQ(QColor(drawn.pixel(30, 100)), QColor(Qt::magenta)) << "between the bars";
}

} // namespace
