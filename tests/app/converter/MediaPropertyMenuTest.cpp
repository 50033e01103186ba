// The list's "Media Information" item: the selected task's file properties in their window;
// nothing opens without a selection.
#include "ConvertTaskListModel.h"
#include "ConverterTestSupport.h"
#include "Fixtures.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

using namespace convertertest;

namespace {

// Both conditions matter: a closed window that is still alive counts as absent, so null can stand
// for "never opened" as well as "closed".
QWidget* visiblePropertiesWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == "Properties")
            return window;
    }
    return nullptr;
}

} // namespace

TEST(MediaPropertyMenu, ShowsTheSelectedTasksFileAndNothingWithoutASelection) {
    StartedHub started;
    started.addAndWait({q(fixtures::videoWithAudio(1.0))});
    ConvertController& hub = *started.hub;
    ASSERT_EQ(hub.taskList().rowCount(), 1);

    // The selection is cleared explicitly, so the check does not depend on what adding a file
    // leaves selected.
    hub.SelectNone();
    hub.ShowMediaProperty();
    QApplication::processEvents();
    EXPECT_EQ(visiblePropertiesWindow(), nullptr);

    hub.SelectAll();
    hub.ShowMediaProperty();
    // An assertion, because the next line dereferences the window.
    ASSERT_TRUE(waitUntil([] { return visiblePropertiesWindow() != nullptr; }));
    QLabel* codec = visiblePropertiesWindow()->findChild<QLabel*>("videoCodec");
    ASSERT_NE(codec, nullptr);
    // The window can be visible before its labels are filled, so the codec text is polled. The
    // channel count is read after it without a wait of its own.
    EXPECT_TRUE(waitUntil([codec] { return codec->text() == "h264"; }))
        << codec->text().toStdString();
    EXPECT_EQ(visiblePropertiesWindow()->findChild<QLabel*>("channels")->text(), "2");

    hub.CloseMediaProperty();
    EXPECT_EQ(visiblePropertiesWindow(), nullptr);
}
