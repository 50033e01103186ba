// The hub's list operations on real tasks: quality and profile changes with the apply-to-all
// question, and the refusal of list changes during a run.
#include "ConvertTaskListModel.h"
#include "ConverterTestSupport.h"
#include "EncodingTask.h"
#include "Fixtures.h"
#include "ResourcePath.h"
#include "TaskIntake.h"

#include <gtest/gtest.h>

using namespace convertertest;

namespace {

// Counts by the message text, so other alerts do not disturb the result. The count covers
// everything the dialog service has recorded so far, which is why the tests compare running totals
// (1, then 2) instead of a count per step.
size_t questionsAsked(const platform::ScriptedDialogService& dialogs) {
    size_t count = 0;
    for (const auto& alert : dialogs.alerts())
        count += alert.message == "Apply the changes to all tasks?";
    return count;
}

} // namespace

TEST(ConverterList, ProfileChoiceAsksOnceAndEachTaskKeepsItsOwnSource) {
    StartedHub started;
    started.addAndWait({q(fixtures::videoWithAudio(1.0)), q(fixtures::videoOnly(1.0))});
    ConvertTaskListModel& list = started.hub->taskList();
    ASSERT_EQ(list.rowCount(), 2);
    const QString webm = ResourcePath::profileIniDir() + "/webm_vp9.ini";

    // The answer is queued before the call that asks the question.
    started.dialogs.scriptAlert(1); // "NO": only the row's task
    started.hub->chooseOutputProfile(0, webm, "WebM VP9", "format_webm.png");
    EXPECT_EQ(questionsAsked(started.dialogs), 1u);
    EXPECT_STREQ(list.taskAt(0)->outputOption()->TargetType, "webm");
    EXPECT_TRUE(list.taskAt(0)->outName().endsWith(".webm"));
    EXPECT_EQ(list.taskAt(0)->profile(), "WebM VP9");
    EXPECT_STRNE(list.taskAt(1)->outputOption()->TargetType, "webm");

    started.dialogs.scriptAlert(0); // "YES": every task
    started.hub->chooseOutputProfile(1, webm, "WebM VP9", "format_webm.png");
    EXPECT_EQ(questionsAsked(started.dialogs), 2u);
    for (const auto& task : list.tasks()) {
        EXPECT_STREQ(task->outputOption()->TargetType, "webm");
        // Applying one row's profile to every task must not overwrite what belongs to each source,
        // such as its width.
        EXPECT_EQ(task->outputOption()->nSourceWidth, 320);
    }
    // Both tasks now write webm, so equal names would make one output replace the other.
    EXPECT_NE(list.taskAt(0)->outputName(), list.taskAt(1)->outputName());
}

TEST(ConverterList, QualityChangeAsksOnlyWithSeveralTasks) {
    StartedHub started;
    started.addAndWait({q(fixtures::videoWithAudio(1.0))});
    ConvertTaskListModel& list = started.hub->taskList();
    const int highRate = list.taskAt(0)->outputOption()->nVideoDefaultBitRate;
    started.hub->updateSelectItemQuality(0, "Low");
    // With a single row there is nothing else to apply the change to, so no answer is scripted
    // here.
    EXPECT_EQ(questionsAsked(started.dialogs), 0u);
    EXPECT_EQ(list.taskAt(0)->quality(), "Low");
    EXPECT_LT(list.taskAt(0)->outputOption()->nVideoDefaultBitRate, highRate);

    started.addAndWait({q(fixtures::videoOnly(1.0))});
    started.dialogs.scriptAlert(0);
    started.hub->updateSelectItemQuality(0, "Standard");
    EXPECT_EQ(questionsAsked(started.dialogs), 1u);
    for (const auto& task : list.tasks())
        EXPECT_EQ(task->quality(), "Standard");
}

TEST(ConverterList, NoRowChangesDuringARun) {
    StartedHub started;
    // The long clip keeps the run going while the list changes below are tried.
    started.addAndWait({q(fixtures::videoWithAudio(8.0))});
    ConvertTaskListModel& list = started.hub->taskList();
    started.hub->StartConvert();
    ASSERT_TRUE(started.hub->isRunning());
    // Selects the row so that the delete has something it could remove; without a selection an
    // unchanged row count would prove nothing.
    list.selectAll();
    started.hub->DeleteInputVideos();
    started.hub->ClearAllInputVideos();
    started.hub->addFilesWithoutFilter({q(fixtures::videoOnly(1.0))});
    started.hub->addFiles({q(fixtures::videoOnly(1.0))});
    // The condition is never true, so this handles events for about 300 ms and gives a wrongly
    // accepted file time to show up as a row or as pending.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(started.hub->intake().pendingCount(), 0);
    started.dialogs.scriptAlert(0);
    started.hub->StopConvert();
    ASSERT_TRUE(waitUntil([&] { return !started.hub->isRunning(); }));
}
