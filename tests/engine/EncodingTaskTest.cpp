/*
 * Checks that a task and a profile keep their own copies of what they are given, and that a task's
 * run state can be read on one thread while another writes it. The copy tests hand over a record,
 * change the caller's side and look at the stored one. The profile-file test installs a scripted
 * dialog service and reads back the alert. The threaded test polls a task until its outcome turns
 * to failed, then joins the worker and compares the number of hook calls with the number of setter
 * calls.
 */
#include "EncodingTask.h"
#include "Profile.h"
#include "ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Looks at raw bytes, so padding and the unused tails of the text arrays must be zero too, not
// just the named fields.
bool isZeroFilled(const ConversionOption& option) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&option);
    for (size_t i = 0; i < sizeof option; ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

// Value-initialised first, so fields not set here are zero. strcpy does no bounds check: the names
// must fit the record's arrays.
ConversionOption sampleOption() {
    ConversionOption option{};
    std::strcpy(option.TargetType, "mp4");
    std::strcpy(option.cVideoCodec, "libx264");
    option.nVideoCustomBitRate = 1500;
    return option;
}

TEST(EncodingTask, OptionRecordIsTheTasksOwnCopy) {
    EncodingTask task;
    ConversionOption option = sampleOption();
    task.setOutputOption(&option);
    std::strcpy(option.TargetType, "mkv"); // the caller's record changes afterwards
    EXPECT_STREQ(task.outputOption()->TargetType, "mp4");

    // Handing the task its own record back keeps the data.
    task.setOutputOption(task.outputOption());
    EXPECT_STREQ(task.outputOption()->cVideoCodec, "libx264");
    EXPECT_EQ(task.outputOption()->nVideoCustomBitRate, 1500);

    // A null record leaves a cleared one, not the old values.
    task.setOutputOption(nullptr);
    EXPECT_TRUE(isZeroFilled(*task.outputOption()));
}

TEST(EncodingTask, ProbeRecordAndTrimPointsAreCopies) {
    EncodingTask task;
    MediaInfo info{};
    std::strcpy(info.filename, "/in/clip.mov");
    info.duration = 12;
    task.setMediaInfo(&info);
    info.duration = 99;
    EXPECT_EQ(task.mediaInfo()->duration, 12);
    task.setMediaInfo(nullptr); // ignored
    EXPECT_STREQ(task.mediaInfo()->filename, "/in/clip.mov");

    // Automatic is 0, so the point is the explicit 3.5 seconds; the end point, which is not set,
    // keeps automatic 1.
    TrimPoint start{0, 3.5};
    task.setStartTime(&start);
    start.time = 8.0;
    EXPECT_EQ(task.startTime()->automatic, 0);
    EXPECT_DOUBLE_EQ(task.startTime()->time, 3.5);
    EXPECT_EQ(task.endTime()->automatic, 1); // to the end unless set
}

TEST(EncodingTask, NullProfileFileIsReportedAndStored) {
    platform::ScriptedDialogService dialogs;
    // Has to be installed before the setter is called, as the alert goes to the service in place
    // at that moment. Declared after `dialogs`, it is also destroyed before it.
    const platform::ScopedDialogService installed(dialogs);
    EncodingTask task;
    task.setIniFileName("/p/ini/mp4.ini");
    EXPECT_TRUE(dialogs.alerts().empty());
    // QString() is null, not merely empty. The alert does not reject the value: the task ends up
    // with a null name.
    task.setIniFileName(QString());
    ASSERT_EQ(dialogs.alerts().size(), 1u);
    EXPECT_EQ(dialogs.alerts()[0].title, QStringLiteral("Alert"));
    EXPECT_EQ(dialogs.alerts()[0].message, QStringLiteral("Ini file is Null"));
    EXPECT_EQ(dialogs.alerts()[0].buttons, QStringList({"OK", "Cancel"}));
    EXPECT_TRUE(task.iniFileName().isNull());
}

// The runner thread writes the run state while the GUI thread reads it; the change hook is the
// model's wake-up and reports every change, on the writing thread.
TEST(EncodingTask, RunStateWrittenByAWorkerIsSeenWholeAndReported) {
    EncodingTask task;
    std::atomic<int> changes{0};
    std::atomic<bool> hookOnWorker{true};
    std::thread::id workerId;
    std::atomic<bool> workerIdSet{false};
    task.setChangeHook([&](const EncodingTask&) {
        // workerId is a plain variable. The worker writes it before raising the atomic flag, and
        // the hook reads it only once the flag is up, so the two never race.
        if (workerIdSet && std::this_thread::get_id() != workerId)
            hookOnWorker = false;
        ++changes;
    });
    // 207 characters against 11 for the other text, so a status mixed from two writes would match
    // neither.
    const QString longStatus = QString("Error: ") + QString(200, 'x');
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        workerIdSet = true;
        task.setIsRunning(true);
        for (int percent = 0; percent <= 100; ++percent) {
            task.setProgression(percent);
            task.setStatus(percent % 2 ? longStatus : QStringLiteral("Starting..."));
        }
        task.setIsRunning(false);
        // Must come last: the reading loop ends on this outcome, so by then every progress and
        // status value has been written.
        task.setOutcome(TaskOutcome::Failed);
    });
    int lastSeen = 0;
    bool monotonic = true;
    bool statusWhole = true;
    while (!task.hasFailed()) {
        const int now = task.progression();
        monotonic = monotonic && now >= lastSeen;
        lastSeen = now;
        const QString status = task.status();
        statusWhole = statusWhole && (status.isEmpty() || status == longStatus ||
                                      status == QLatin1String("Starting..."));
    }
    // Joined before the counters are read, since the hook call for the last setter may still be
    // running when the loop sees the outcome.
    worker.join();
    EXPECT_TRUE(monotonic);
    EXPECT_TRUE(statusWhole);
    EXPECT_EQ(task.progression(), 100);
    EXPECT_FALSE(task.isCompleted());
    EXPECT_TRUE(hookOnWorker);
    // One call for the start, two for each of the 101 steps from 0 to 100, and two for the stop
    // and the outcome: 205. Setting progress to 0 at the start counts as well.
    EXPECT_EQ(changes.load(), 1 + 101 * 2 + 2);
    task.setChangeHook(nullptr);
    task.setStatus("Completed");
    EXPECT_EQ(changes.load(), 1 + 101 * 2 + 2);
}

TEST(Profile, CopiesAreIndependentSnapshots) {
    Profile chosen;
    chosen.setProfileName("MP4 H.264");
    chosen.setIniFile("/p/ini/mp4.ini");
    chosen.setQuality("High");
    chosen.setQualityArray({"High", "Standard", "Low"});
    // Tests the copy constructor here and assignment further down; in between, only `chosen`
    // changes.
    Profile copy = chosen;
    chosen.setQuality("Low");
    EXPECT_EQ(copy.quality(), QStringLiteral("High"));
    EXPECT_EQ(copy.qualityArray().size(), 3);
    copy = chosen;
    EXPECT_EQ(copy.quality(), QStringLiteral("Low"));
}

} // namespace
