// Converter runs: start, pause, resume, stop while paused, failure alerts, and the run state that
// keeps a second run from starting.
#include "RunControl.h"
#include "ConvertTaskListModel.h"
#include "ConverterTestSupport.h"
#include "DestinationFolder.h"
#include "EncodingTask.h"
#include "Fixtures.h"
#include "shell/ItemEnabling.h"
#include "tasklist/TaskRowRoles.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace convertertest;

TEST(RunControl, NothingCheckedIsToldAndNothingStarts) {
    StartedHub started;
    started.addAndWait({q(fixtures::videoWithAudio(1.0))});
    // Added rows start out checked, as the other tests rely on when they convert straight after
    // adding. Unchecking them is what leaves the run without work.
    started.hub->taskList().setAllChecked(false);
    started.hub->StartConvert();
    EXPECT_FALSE(started.hub->isRunning());
    ASSERT_EQ(started.dialogs.alerts().size(), 1u);
    EXPECT_EQ(started.dialogs.alerts()[0].message, "Check at least one file to convert.");
}

TEST(RunControl, StopWhilePausedCancelsAndTheNextRunCompletesUnderANewName) {
    StartedHub started;
    // Eight seconds of video give the test time to pause, resume and stop before the job finishes
    // by itself.
    started.addAndWait({q(fixtures::videoWithAudio(8.0))});
    ConvertTaskListModel& list = started.hub->taskList();
    ASSERT_EQ(list.rowCount(), 1);
    const auto task = list.taskAt(0);
    bool ended = false;
    QObject::connect(&started.hub->runControl(), &RunControl::runFinished,
                     [&ended](bool) { ended = true; });
    started.hub->StartConvert();
    ASSERT_TRUE(started.hub->isRunning());
    // Taken right after the start, since the task's output name can move on once the run is over.
    // The stopped file is looked up under this name later.
    const QString stoppedOutput = task->outputName();
    // Progress above 0 shows that the job is really encoding, so the pause below meets a running
    // job and not one still starting.
    ASSERT_TRUE(waitUntil([&] { return task->progression() > 0; }));

    started.hub->PauseConvert();
    // The hub's paused flag flips at once, while the task's status follows only when the job
    // notices the pause. That is why the flag is checked directly and the status is waited for.
    EXPECT_TRUE(started.hub->itemState().paused);
    // The job is held in its next progress report.
    ASSERT_TRUE(waitUntil([&] { return task->status() == "Pause"; }));
    EXPECT_TRUE(list.data(list.index(0), tasklist::PausedRole).toBool());
    // Read only after the status says "Pause"; any earlier, a last progress report could still
    // raise the number. The 800 ms that follow would show a job that had not really stopped.
    const int heldAt = task->progression();
    waitUntil([] { return false; }, 800);
    EXPECT_EQ(task->progression(), heldAt);
    started.hub->PauseConvert(); // resume
    EXPECT_FALSE(started.hub->itemState().paused);
    // The stop must reach a job that is held in a pause. If the hold were not released, the run
    // would never end and the wait below would time out.
    started.hub->PauseConvert();    // and pause again
    started.dialogs.scriptAlert(0); // "ok" to the stop question
    started.hub->StopConvert();
    // The run state stays until the run has ended: Convert cannot start a second run.
    EXPECT_TRUE(started.hub->isRunning());
    started.hub->StartConvert();
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_FALSE(started.hub->isRunning());
    EXPECT_EQ(task->outcome(), TaskOutcome::Stopped);
    EXPECT_EQ(list.data(list.index(0), tasklist::StatusRole).toString(), "Cancelled");
    // A duration above 0 means the cancelled file was closed properly and can still be read, not
    // just left on disk.
    EXPECT_GT(fixtures::probeDuration(stoppedOutput.toStdString()), 0.0);
    // A stopped run opens the output folder too, and just once.
    EXPECT_EQ(started.opener.requests().size(), 1);

    // The stopped file is kept; the next run writes a new name and completes.
    QString written;
    // The name is caught as the task starts, because after the run outputName() may already be the
    // name for the next one.
    QObject::connect(&started.hub->runControl().adapter(), &ConversionRunAdapter::taskStarted,
                     [&written](const std::shared_ptr<EncodingTask>& started) {
                         written = started->outputName();
                     });
    ASSERT_TRUE(started.convertAndWait());
    EXPECT_EQ(task->outcome(), TaskOutcome::Completed);
    EXPECT_TRUE(QFileInfo::exists(stoppedOutput));
    EXPECT_NE(written, stoppedOutput);
    // Between 7.5 and 8.5 seconds: the whole clip was converted again, not just the part left over
    // from the stopped run.
    EXPECT_NEAR(fixtures::probeDuration(written.toStdString()), 8.0, 0.5);
}

TEST(RunControl, AnotherRunGoesOnWhenThisOneStops) {
    StartedHub started;
    StartedHub other;
    started.addAndWait({q(fixtures::videoWithAudio(8.0))});
    other.addAndWait({q(fixtures::videoWithAudio(3.0))});
    other.hub->setDestinationFolder(q(started.home.path()));
    bool otherEnded = false;
    QObject::connect(&other.hub->runControl(), &RunControl::runFinished,
                     [&otherEnded](bool) { otherEnded = true; });
    // The run with the 3-second clip starts first and has to reach Completed, although the
    // 8-second run beside it is stopped on the way.
    other.hub->StartConvert();
    started.hub->StartConvert();
    const auto task = started.hub->taskList().taskAt(0);
    ASSERT_TRUE(waitUntil([&] { return task->progression() > 0; }));
    started.dialogs.scriptAlert(0);
    started.hub->StopConvert();
    // The two runs may end in either order, so one wait covers both before the outcomes are
    // compared.
    ASSERT_TRUE(waitUntil([&] { return otherEnded && !started.hub->isRunning(); }));
    EXPECT_EQ(task->outcome(), TaskOutcome::Stopped);
    EXPECT_EQ(other.hub->taskList().taskAt(0)->outcome(), TaskOutcome::Completed);
}

TEST(RunControl, FailedJobShowsFfmpegsTextAndTheRunGoesOn) {
    StartedHub started;
    // A copy, because the test overwrites this file and the fixture's own must stay intact.
    const QString doomed = q(started.home.path()) + "/doomed.mp4";
    ASSERT_TRUE(QFile::copy(q(fixtures::videoWithAudio(1.0)), doomed));
    // Added while still valid, so the intake accepts it and the failure happens during the run. It
    // is row 0, which leaves a good task behind it to show that the run continues.
    started.addAndWait({doomed, q(fixtures::videoOnly(1.0))});
    ASSERT_EQ(started.hub->taskList().rowCount(), 2);
    // The file turns into garbage after it was added.
    QFile file(doomed);
    // Truncating first matters: nothing of the MP4 remains, only 4096 bytes of 'x'.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    // Closing flushes the bytes to disk before the run opens the file.
    file.close();
    ASSERT_TRUE(started.convertAndWait());
    const auto failed = started.hub->taskList().taskAt(0);
    EXPECT_EQ(failed->outcome(), TaskOutcome::Failed);
    EXPECT_TRUE(started.hub->taskList()
                    .data(started.hub->taskList().index(0), tasklist::StatusRole)
                    .toString()
                    .startsWith("Error: "));
    // back() on an empty list is undefined, so the test has to stop here if no alert came.
    ASSERT_FALSE(started.dialogs.alerts().empty());
    EXPECT_EQ(started.dialogs.alerts().back().title, "Error Message");
    EXPECT_FALSE(started.dialogs.alerts().back().message.isEmpty());
    EXPECT_EQ(started.hub->taskList().taskAt(1)->outcome(), TaskOutcome::Completed);
    EXPECT_FALSE(started.hub->isRunning());
}

TEST(RunControl, GoneDestinationAsksAndCancelStartsNothing) {
    StartedHub started;
    started.addAndWait({q(fixtures::videoWithAudio(1.0))});
    // This folder is never created, so the start finds a destination that does not exist.
    started.hub->destination().setFolder(q(started.home.path()) + "/gone");
    started.hub->StartConvert(); // the panel is cancelled (nothing scripted)
    // Exactly one panel: cancelling ends the attempt instead of asking again.
    EXPECT_EQ(started.dialogs.openPanels().size(), 1u);
    EXPECT_FALSE(started.hub->isRunning());
}
