#include "DialogService.h"
#include "ScriptedDialogService.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(DialogService, ScriptedAnswersComeInOrderThenTheDefault) {
    ScriptedDialogService script;
    script.scriptAlert(1);
    script.scriptOpenPanel({"/a.mp4", "/b.mp4"});
    script.setDefaultAlertAnswer(0);
    {
        ScopedDialogService installed(script);
        DialogService& dialogs = dialogService();
        // Queued index 1 is "NO", so ask() is false. The next call finds the alert queue empty and
        // gets the default 0, which is "YES".
        EXPECT_FALSE(dialogs.ask("Tips", "Apply the changes to all tasks?", "YES", "NO"));
        EXPECT_TRUE(dialogs.ask("Tips", "Again?", "YES", "NO"));
        FilePanelRequest open;
        open.title = "Open";
        open.allowsMultipleSelection = true;
        EXPECT_EQ(dialogs.runOpenPanel(open), QStringList({"/a.mp4", "/b.mp4"}));
        EXPECT_TRUE(dialogs.runOpenPanel(open).isEmpty());
        // No save answer was queued, so the panel counts as cancelled, yet the request is still
        // recorded.
        EXPECT_TRUE(dialogs.runSavePanel({}).isEmpty());
    }
    ASSERT_EQ(script.alerts().size(), 2u);
    EXPECT_EQ(script.alerts()[0].title, QStringLiteral("Tips"));
    EXPECT_EQ(script.alerts()[0].buttons, QStringList({"YES", "NO"}));
    EXPECT_EQ(script.openPanels().size(), 2u);
    EXPECT_EQ(script.savePanels().size(), 1u);
    // Uninstalled again: the headless stand-in answers "dismissed" without blocking.
    EXPECT_EQ(dialogService().runAlert({"t", "m", {"OK"}}), -1);
}

} // namespace
