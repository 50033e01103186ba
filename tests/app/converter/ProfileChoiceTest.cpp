// Choosing a task's output profile in the converter window: the rows' profile menu (with the
// apply-to-all question), the output-format sheet (OK applies, Cancel does not), and every
// profile menu listing a custom profile once it was saved.
#include "ConvertTaskListModel.h"
#include "ConverterTestSupport.h"
#include "ConverterWindow.h"
#include "EncodingTask.h"
#include "Fixtures.h"
#include "FormatSheet.h"
#include "NSOptionsWindow.h"
#include "OptionsConcern.h"
#include "ProfilePopupButton.h"
#include "tasklist/TaskRowLayout.h"
#include "ui_ConverterWindow.h"

#include <QDialog>
#include <QMenu>

#include <gtest/gtest.h>

#include <cstring>

using namespace convertertest;
using tasklist::RowPart;

namespace {

// The item reached through the sub-menus titled path[0], path[1], ...; null when missing.
QAction* findItem(QMenu* menu, const QStringList& path) {
    // Walks one menu level per title. For {"Video Formats", "MKV"}, depth 0 finds "Video Formats"
    // and steps into its sub-menu, and depth 1 is the last title, so the "MKV" action is returned.
    // An item without a sub-menu turns menu null, which ends the loop with a null result.
    for (qsizetype depth = 0; menu && depth < path.size(); ++depth) {
        QAction* found = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == path[depth]) {
                found = action;
                break;
            }
        }
        if (!found || depth == path.size() - 1)
            return found;
        menu = found->menu();
    }
    return nullptr;
}

// Adds 1 for each alert with exactly this text, so other alerts do not disturb the count. The
// alerts pile up over a test: a second question makes the answer 2, not 1 again.
size_t questionsAsked(const platform::ScriptedDialogService& dialogs) {
    size_t count = 0;
    for (const auto& alert : dialogs.alerts())
        count += alert.message == "Apply the changes to all tasks?";
    return count;
}

// Emits the list's own signal instead of clicking with the mouse, so the row's geometry plays no
// role. The point is a fixed place for whatever opens there.
void clickRowPart(ConvertController& hub, int row, RowPart part) {
    emit hub.window().ui().taskList->rowPartClicked(row, part, QPoint(200, 200));
}

} // namespace

TEST(ProfileChoice, RowMenuChangesTheRowsTaskOrEveryTaskAfterTheQuestion) {
    StartedHub started;
    started.addAndWait({q(fixtures::videoWithAudio(1.0)), q(fixtures::videoOnly(1.0))});
    ConvertTaskListModel& list = started.hub->taskList();
    ASSERT_EQ(list.rowCount(), 2);
    ProfilePopupButton& popup = started.hub->window().rowProfilePopup();

    // Row 0 is selected first so that the click on row 1 has a selection to move. Otherwise the
    // check on selectedRows() could pass without the click doing anything.
    list.selectOnly(0);
    clickRowPart(*started.hub, 1, RowPart::ProfilePopup);
    EXPECT_EQ(list.selectedRows(), std::vector<int>{1}); // the row selects itself first
    ASSERT_TRUE(popup.popupMenu()->isVisible());
    QAction* mkv = findItem(popup.popupMenu(), {"Video Formats", "MKV"});
    ASSERT_NE(mkv, nullptr);
    // The answer has to be scripted before the item is triggered, since the question can come up
    // inside trigger() and leaves no later chance to supply one.
    started.dialogs.scriptAlert(1); // "NO": only this row's task
    mkv->trigger();
    ASSERT_TRUE(waitUntil([&] { return list.taskAt(1)->profile() == "MKV"; }));
    EXPECT_EQ(questionsAsked(started.dialogs), 1u);
    // Profile name, conversion option and output file name have to change together. A task named
    // "MKV" that kept its old option or extension would write the wrong container.
    EXPECT_STREQ(list.taskAt(1)->outputOption()->TargetType, "mkv");
    EXPECT_TRUE(list.taskAt(1)->outName().endsWith(".mkv"));
    EXPECT_STRNE(list.taskAt(0)->outputOption()->TargetType, "mkv");
    // The menu's item 0 shows the choice, as the sheet and the next menu take it.
    EXPECT_EQ(popup.currentProfile().m_nsstrName, "MKV");
    popup.popupMenu()->hide();

    // The click is on row 0 but the wait below watches row 1: that row can only become "AVI" if
    // the "YES" answer carried the choice beyond the clicked row.
    clickRowPart(*started.hub, 0, RowPart::ProfilePopup);
    started.dialogs.scriptAlert(0); // "YES": every task
    findItem(popup.popupMenu(), {"Video Formats", "AVI"})->trigger();
    ASSERT_TRUE(waitUntil([&] { return list.taskAt(1)->profile() == "AVI"; }));
    EXPECT_EQ(questionsAsked(started.dialogs), 2u);
    for (const auto& task : list.tasks()) {
        EXPECT_EQ(task->profile(), "AVI");
        EXPECT_STREQ(task->outputOption()->TargetType, "avi");
    }
    // Each task still has an output name of its own.
    EXPECT_NE(list.taskAt(0)->outName(), list.taskAt(1)->outName());
}

TEST(ProfileChoice, FormatSheetAppliesItsProfileOnOkOnly) {
    StartedHub started;
    started.addAndWait({q(fixtures::videoWithAudio(1.0))});
    ConvertTaskListModel& list = started.hub->taskList();
    ASSERT_EQ(list.rowCount(), 1);
    // Remembered rather than written out, so the test holds whatever profile a new task starts
    // with.
    const QString before = list.taskAt(0)->profile();
    FormatSheet& sheet = started.hub->window().formatSheet();
    ProfilePopupButton& popup = sheet.profilePopup();

    clickRowPart(*started.hub, 0, RowPart::FormatButton);
    ASSERT_TRUE(sheet.isOpen());
    // The sheet opens with its profile menu showing.
    ASSERT_TRUE(waitUntil([&] { return popup.popupMenu()->isVisible(); }));
    // The choice shows on the sheet's button at once but stays inside the sheet; the task must not
    // see it before OK.
    findItem(popup.popupMenu(), {"Video Formats", "MOV"})->trigger();
    EXPECT_EQ(popup.text(), "MOV");
    sheet.cancelToEndFormatSheet();
    EXPECT_FALSE(sheet.isOpen());
    // The condition is never true, so this simply runs the event loop for 50 ms. A change wrongly
    // queued by Cancel would arrive in that time and be caught by the next check.
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(list.taskAt(0)->profile(), before);

    clickRowPart(*started.hub, 0, RowPart::FormatButton);
    ASSERT_TRUE(waitUntil([&] { return popup.popupMenu()->isVisible(); }));
    findItem(popup.popupMenu(), {"Video Formats", "WebM VP9"})->trigger();
    sheet.okToEndFormatSheet();
    EXPECT_FALSE(sheet.isOpen());
    // Waits because the task may take the profile only after the sheet has closed.
    ASSERT_TRUE(waitUntil([&] { return list.taskAt(0)->profile() == "WebM VP9"; }));
    EXPECT_STREQ(list.taskAt(0)->outputOption()->TargetType, "webm");
    EXPECT_EQ(questionsAsked(started.dialogs), 0u); // one task: nothing to ask
}

TEST(ProfileChoice, SavedCustomProfileJoinsEveryProfileMenu) {
    StartedHub started;
    started.addAndWait({q(fixtures::videoWithAudio(1.0))});
    ConvertTaskListModel& list = started.hub->taskList();
    ASSERT_EQ(list.rowCount(), 1);
    ConverterWindow& window = started.hub->window();
    // Both menus built before the save: the row's and the sheet's.
    clickRowPart(*started.hub, 0, RowPart::ProfilePopup);
    window.rowProfilePopup().popupMenu()->hide();
    clickRowPart(*started.hub, 0, RowPart::FormatButton);
    window.formatSheet().cancelToEndFormatSheet();
    // The menu pointers are taken once and searched again after the save without another click, so
    // the new profile has to appear in menus that already exist.
    QMenu* menus[] = {window.rowProfilePopup().popupMenu(),
                      window.formatSheet().profilePopup().popupMenu()};
    for (QMenu* menu : menus)
        ASSERT_EQ(findItem(menu, {"Favorite", "Clip Favourite"}), nullptr);

    // A copy, so renaming the record below leaves the task's own option as it was.
    ConversionOption record = *list.taskAt(0)->outputOption();
    // Read before the name is overwritten, because saveAsProfile() takes the earlier quality name
    // as a separate argument.
    const QString quality = QString::fromUtf8(record.QualityName);
    // The 14 characters and the closing zero need 15 bytes in QualityName; strcpy does not check
    // for room, so a longer test name needs a look at the field's size.
    std::strcpy(record.QualityName, "Clip Favourite");
    ASSERT_TRUE(started.hub->options().saveAsProfile(record, quality));
    for (QMenu* menu : menus)
        EXPECT_NE(findItem(menu, {"Favorite", "Clip Favourite"}), nullptr);

    // Being listed is not enough: the saved profile must also be selectable and bring the target
    // type it was saved with.
    clickRowPart(*started.hub, 0, RowPart::ProfilePopup);
    findItem(window.rowProfilePopup().popupMenu(), {"Favorite", "Clip Favourite"})->trigger();
    ASSERT_TRUE(waitUntil([&] { return list.taskAt(0)->profile() == "Clip Favourite"; }));
    EXPECT_STREQ(list.taskAt(0)->outputOption()->TargetType, record.TargetType);
}
