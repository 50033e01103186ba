// Files into the list: the slow stage on the pool, rows in the order given, Clear drops what
// is still pending, refused files are told one at a time, the list is locked during a run.
#include "TaskIntake.h"
#include "ConvertTaskListModel.h"
#include "ConverterTestSupport.h"
#include "EncodingTask.h"
#include "Fixtures.h"
#include "MainController.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

using namespace convertertest;

namespace {

// Drives the intake through a started hub: a test may swap in its own probe function, then adds or
// refreshes files, waits for the results and checks the list, the pending count and the recorded
// alerts. The swapped-in probes run on pool threads and still end in
// MainController::probeTaskFile, so what they share with the test body is guarded by a mutex or an
// atomic. Two closing tests use the list model without a hub, for its lock and its neighbour
// lookup.
std::vector<QString> rowNames(const ConvertTaskListModel& list) {
    std::vector<QString> names;
    for (const auto& task : list.tasks())
        names.push_back(task->fullName());
    return names;
}

} // namespace

TEST(TaskIntake, ProbesOffTheGuiThreadAndKeepsTheOrder) {
    StartedHub started;
    const QStringList files = {q(fixtures::videoWithAudio(1.0)), q(fixtures::videoOnly(1.0)),
                               q(fixtures::audioOnly(1.0)), q(fixtures::videoWithAudio(2.0))};
    std::mutex lock;
    // Several probes may insert at once, hence the mutex. The checks read the set without it
    // because they come after addAndWait.
    std::set<QThread*> probeThreads;
    // The first file takes longest, so the results arrive in reverse.
    started.hub->intake().setProbeFunction([&](const QString& path) {
        {
            const std::lock_guard guard(lock);
            probeThreads.insert(QThread::currentThread());
        }
        // With four files the first sleeps 60 * (4 - 0) = 240 ms and the last 60 * (4 - 3) = 60
        // ms. Rows added as results come in would therefore stand in reverse.
        QThread::msleep(static_cast<unsigned long>(60 * (files.size() - files.indexOf(path))));
        return MainController::probeTaskFile(path);
    });
    started.addAndWait(files);
    EXPECT_EQ(rowNames(started.hub->taskList()), std::vector<QString>(files.begin(), files.end()));
    EXPECT_FALSE(probeThreads.count(QApplication::instance()->thread()));
    // Without this the thread check above would also pass if the probe function had never been
    // called.
    EXPECT_FALSE(probeThreads.empty());
}

TEST(TaskIntake, ClearDropsPendingResults) {
    StartedHub started;
    std::atomic<bool> release{false};
    started.hub->intake().setProbeFunction([&](const QString& path) {
        // Holds both probes until the test sets the flag, so the files are still pending when they
        // are counted and cleared.
        while (!release)
            QThread::msleep(2);
        return MainController::probeTaskFile(path);
    });
    // Uses addFiles and not addAndWait: the probes are held back, so there is nothing to wait for
    // yet.
    started.hub->addFiles({q(fixtures::videoWithAudio(1.0)), q(fixtures::videoOnly(1.0))});
    EXPECT_EQ(started.hub->intake().pendingCount(), 2);
    started.hub->ClearAllInputVideos();
    // The flag has to be set before waitForDone, which would otherwise block on the looping
    // probes.
    release = true;
    started.hub->intake().pool().waitForDone();
    // The condition is never true, so this waits out the full time.
    waitUntil([] { return false; }, 200); // let the late results arrive
    EXPECT_TRUE(started.hub->taskList().isEmpty());
    EXPECT_EQ(started.hub->intake().pendingCount(), 0);
}

TEST(TaskIntake, RefusedFilesAreToldOneAtATimeAndOthersAdded) {
    StartedHub started;
    const QStringList files = {q(fixtures::emptyFile()), q(fixtures::videoWithAudio(1.0)),
                               q(fixtures::textFile()), q(fixtures::videoOnly(1.0))};
    started.addAndWait(files);
    // Files 0 and 2 are refused; files 1 and 3 close the gaps and keep their relative order.
    EXPECT_EQ(rowNames(started.hub->taskList()), (std::vector<QString>{files[1], files[3]}));
    // The empty file and the text file each got the engine's alert.
    EXPECT_EQ(started.dialogs.alerts().size(), 2u);
}

TEST(TaskIntake, RefreshReadsTheFileAgainOffTheGuiThread) {
    StartedHub started;
    // A private copy, so the test can replace the file under an unchanged path and leave the
    // fixture alone.
    const QString path = QString::fromStdString(started.home.path()) + "/clip.mp4";
    ASSERT_TRUE(QFile::copy(q(fixtures::videoWithAudio(1.0)), path));
    started.addAndWait({path});
    ConvertTaskListModel& list = started.hub->taskList();
    ASSERT_EQ(list.rowCount(), 1);
    const auto task = list.taskAt(0);
    // Kept as a value, because the refresh updates this same task object.
    const QString sizeBefore = task->sOutSize();

    std::atomic<bool> probedOnGuiThread = false;
    started.hub->intake().setProbeFunction([&](const QString& file) {
        if (QThread::currentThread() == application().thread())
            probedOnGuiThread = true;
        return MainController::probeTaskFile(file);
    });
    int refreshed = 0;
    QObject::connect(&started.hub->intake(), &TaskIntake::taskRefreshed,
                     [&](EncodingTask*) { ++refreshed; });
    // The file got longer (a project saved again): duration and size estimate follow.
    ASSERT_TRUE(QFile::remove(path));
    // QFile::copy does not overwrite an existing target, so the removal above has to succeed
    // first.
    ASSERT_TRUE(QFile::copy(q(fixtures::videoWithAudio(2.0)), path));
    started.hub->intake().refresh(task);
    ASSERT_TRUE(waitUntil([&] { return refreshed == 1; }));
    EXPECT_FALSE(probedOnGuiThread);
    // The tolerance accepts 1.8 to 2.2 seconds, which leaves out the one second of the first file.
    EXPECT_NEAR(task->dbDuration(), 2.0, 0.2);
    EXPECT_NE(task->sOutSize(), sizeBefore);

    // A file that no longer probes is told; the task keeps what it had.
    const size_t alerts = started.dialogs.alerts().size();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(q(fixtures::textFile()), path));
    started.hub->intake().refresh(task);
    // A failed probe ends in an alert and not in taskRefreshed, so the alert is what to wait for;
    // the counter must stay at 1.
    ASSERT_TRUE(waitUntil([&] { return started.dialogs.alerts().size() == alerts + 1; }));
    EXPECT_EQ(refreshed, 1);
    EXPECT_NEAR(task->dbDuration(), 2.0, 0.2);

    // A task removed before its probe came back is left alone.
    started.hub->intake().refresh(task);
    started.hub->ClearAllInputVideos();
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(refreshed, 1);
    // The text file still lies at that path, so handling the late result would have raised one
    // more alert. That is why both counters are checked.
    EXPECT_EQ(started.dialogs.alerts().size(), alerts + 1);
}

TEST(TaskIntake, FoldersAreSkippedAndDropsFilterByExtension) {
    StartedHub started;
    const QString video = q(fixtures::videoWithAudio(1.0));
    started.hub->addFilesWithoutFilter(
        {QString::fromStdString(started.home.path()), video, q(fixtures::audioOnly(1.0))});
    waitUntil([&] { return started.hub->intake().pendingCount() == 0; });
    ASSERT_EQ(started.hub->taskList().rowCount(), 1); // the WAV is not a video extension
    EXPECT_EQ(started.hub->taskList().taskAt(0)->fullName(), video);
}

TEST(ConvertTaskListModel, LockedListRefusesRowChanges) {
    convertertest::application();
    ConvertTaskListModel list;
    ASSERT_TRUE(list.append(std::make_shared<EncodingTask>()));
    // Selected before locking, so the refused removal is due to the lock and not to an empty
    // selection.
    list.selectAll();
    list.setLocked(true);
    EXPECT_FALSE(list.append(std::make_shared<EncodingTask>()));
    EXPECT_FALSE(list.removeSelected());
    EXPECT_FALSE(list.clear());
    EXPECT_EQ(list.rowCount(), 1);
    // The selection made before the lock must still be there for the removal to work now.
    list.setLocked(false);
    EXPECT_TRUE(list.removeSelected());
    EXPECT_EQ(list.rowCount(), 0);
}

TEST(ConvertTaskListModel, NeighboursInListOrder) {
    convertertest::application();
    ConvertTaskListModel list;
    auto first = std::make_shared<EncodingTask>();
    auto second = std::make_shared<EncodingTask>();
    list.append(first);
    list.append(second);
    EXPECT_EQ(list.nextTask(first.get()), second);
    EXPECT_EQ(list.nextTask(second.get()), nullptr);
    EXPECT_EQ(list.previousTask(first.get()), nullptr);
    // A task that is not in the list has no neighbour. A lookup that took "not found" as -1 and
    // added 1 would wrongly give row 0.
    EncodingTask stranger;
    EXPECT_EQ(list.nextTask(&stranger), nullptr);
}
