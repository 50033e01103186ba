// The picker in a real window under X: clicks on category and format buttons, the page buttons
// and the wheel; and its picture for `make screenshots`.
#include "KNXFormatViewController.h"
#include "PickerTestSupport.h"
#include "Screenshot.h"
#include "SettingsKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace keys = platform::settings_keys;

namespace {

// Puts the picker into a shown window and sends it real mouse and wheel events, so that layout,
// hit positions and the list's own event handling take part and not only the controller. The view
// type and the window size are set before showing, and events are sent only once the window is
// exposed. A second test needs no input: it sets up a category, gives the view a fixed size and
// has its picture taken.
TEST(PickerWindow, ClicksChooseCategoryAndFormat) {
    PickerHome home;
    KNXFormatViewController picker;
    RecordingDelegate delegate;
    picker.setDelegate(&delegate);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picker.view());
    window.resize(900, 160);
    picker.setFormatViewType(0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(picker.categoryButton(2), Qt::LeftButton);
    EXPECT_EQ(picker.currentCategory(), 2);
    auto* list = picker.view()->findChild<QAbstractItemView*>("formatCollectionView");
    ASSERT_NE(list, nullptr);
    const QModelIndex third = list->model()->index(2, 0);
    // visualRect is in viewport coordinates, so the click below goes to the viewport and not to
    // the list widget.
    const QRect item = list->visualRect(third);
    // An item scrolled out of sight would have its centre outside the viewport, and the click
    // would miss it.
    ASSERT_TRUE(list->viewport()->rect().contains(item.center()));
    // The category click above has already been reported; only the format click is to be counted.
    delegate.calls.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(picker.currentFormatIndex(), 2);
    EXPECT_EQ(picker.profile().profileName(), picker.formats().format(2).formatName);
    EXPECT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(home.setting(keys::kFormatIndex), QStringLiteral("2"));

    // Thirteen formats do not fit 900 pixels: the page buttons and the wheel move the row.
    auto* next = picker.view()->findChild<QToolButton*>("scrollRightButton");
    auto* previous = picker.view()->findChild<QToolButton*>("scrollLeftButton");
    ASSERT_TRUE(next && previous);
    QScrollBar* bar = list->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QTest::mouseClick(next, Qt::LeftButton);
    // One press moves the row by 480, or to the end if that is nearer: with a maximum of 300 the
    // bar stops at 300.
    EXPECT_EQ(bar->value(), std::min(480, bar->maximum()));
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(bar->value(), 0);
    const QPoint at = list->viewport()->rect().center();
    // A vertical turn of -120, one usual wheel notch towards the user, must move the horizontal
    // bar. sendEvent delivers it at once, so the bar can be read straight after.
    QWheelEvent down(at, list->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &down);
    EXPECT_GT(bar->value(), 0);
}

TEST(Screenshot, FormatPicker) {
    PickerHome home;
    home.addFavouriteGroup();
    KNXFormatViewController picker;
    picker.setFormatViewType(0);
    picker.selectFormatCategory(2);
    QWidget& view = *picker.view();
    view.resize(1145, 160);
    const QImage picture = fixtures::screenshot(view, "formatpicker");
    // The picture is measured in device pixels: at a ratio of 2, the 1145 x 160 view gives 2290 x
    // 320.
    EXPECT_EQ(picture.size(), view.size() * view.devicePixelRatio());
}

} // namespace
