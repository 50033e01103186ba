/*
 * Runs real conversions through FfmpegThread and checks what is left behind: task states, output
 * files and calls to the delegate. The tests build tasks in a temporary folder, hand them to a
 * thread together with a callback and its observer, and mostly wait for the run to end before they
 * look. The observer counts errors and can cancel from inside the callback. The last test does not
 * block; it serves the main-thread queue while the runner works, so that queued refreshes can read
 * the task.
 */
#include "FfmpegThread.h"

#include "EncodingTask.h"
#include "FfmpegThreadDelegate.h"
#include "Fixtures.h"
#include "MainThread.h"
#include "RunTestSupport.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// One recorder serves a whole test, so its lists and counts add up over several runs. `ends` is
// atomic because one test polls it while the runner is still working; the plain lists are read
// after a run has ended.
class RecordingDelegate : public FfmpegThreadDelegate {
public:
    void sendFileToiTunes(const QString& path) override { mediaLibrary.push_back(path); }
    void addFileToDVDMpegList(const QString& path) override { dvd.push_back(path); }
    void conversionEnd() override { ++ends; }
    bool addConvertedDuration(double seconds) override {
        converted += seconds;
        return true;
    }

    std::vector<QString> mediaLibrary;
    std::vector<QString> dvd;
    std::atomic<int> ends{0};
    double converted = 0;
};

// What the run's callback sees: progress per task, and a cancel during the second task.
struct RunObserver {
    // Filled in after the thread is built, because the thread's constructor already needs the
    // observer's address. It may stay null when no cancel is wanted.
    FfmpegThread* thread = nullptr;
    std::shared_ptr<EncodingTask> cancelDuring;
    std::atomic<int> errors{0};
};

// The runner hands back the observer as `caller`, so the pointer given to the FfmpegThread
// constructor must really be a RunObserver.
int observe(int, int, int errorFlag, const char*, void* caller, double secondsDone) {
    auto* observer = static_cast<RunObserver*>(caller);
    if (errorFlag)
        ++observer->errors;
    // The order matters: with no task to cancel, the test stops before it touches `thread`, which
    // is then null. Waiting for secondsDone above 0 makes sure that the job is under way, not just
    // starting.
    if (observer->cancelDuring && observer->thread->encodingTask() == observer->cancelDuring &&
        secondsDone > 0) {
        // Both are set: the global flag and the thread's own cancel mark.
        nBreakConverting = 1;
        observer->thread->setCancel(true);
    }
    return 0;
}

class FfmpegThreadTest : public ::testing::Test {
protected:
    // Note the changed order: the shared helper takes the full output path before the codec.
    std::shared_ptr<EncodingTask> makeTask(const std::string& input, const char* videoCodec,
                                           const std::string& outName) {
        return runtest::makeTask(input, m_outDir + "/" + outName, videoCodec);
    }

    // The delegate must be set before the start. The wait is limited to two minutes, so a stuck
    // run fails instead of hanging. ASSERT leaves only this helper; the calling test goes on to
    // its own checks.
    void run(FfmpegThread& thread) {
        thread.setDelegate(&m_delegate);
        thread.start();
        ASSERT_TRUE(thread.wait(120000));
    }

    // Must stay declared before m_outDir, whose initialiser reads the path from it.
    fixtures::TempHome m_home;
    std::string m_outDir = m_home.path();
    RecordingDelegate m_delegate;
};

TEST_F(FfmpegThreadTest, NoCheckedTaskEndsAtOnce) {
    auto task = makeTask(fixtures::videoWithAudio(), "libx264", "a.mp4");
    // Unchecked, so the run passes over it: the status stays empty and no file appears, yet the
    // end is still reported once.
    task->setBForConvert(false);
    RunObserver observer;
    FfmpegThread thread({task}, &observe, &observer);
    run(thread);
    EXPECT_EQ(m_delegate.ends, 1);
    EXPECT_EQ(task->status(), "");
    EXPECT_FALSE(std::filesystem::exists(m_outDir + "/a.mp4"));
}

TEST_F(FfmpegThreadTest, CancelDuringTheSecondTaskStopsTheRun) {
    // A minute of video gives the cancel time to land; the ultrafast preset keeps making the clip
    // itself short.
    const std::string longClip = fixtures::generate(
        "runner-long.mp4", {"-f", "lavfi", "-i", "testsrc=size=640x480:rate=25:duration=60", "-f",
                            "lavfi", "-i", "sine=duration=60", "-c:v", "libx264", "-preset",
                            "ultrafast", "-c:a", "aac", "-shortest"});
    auto first = makeTask(fixtures::videoWithAudio(), "libx264", "first.mp4");
    auto second = makeTask(longClip, "libx264", "second.mp4");
    // A slow encoder keeps the second job running long enough to be cancelled mid-way.
    std::strcpy(second->outputOption()->Para, "-preset veryslow");
    auto third = makeTask(fixtures::videoWithAudio(), "libx264", "third.mp4");
    RunObserver observer;
    observer.cancelDuring = second;
    FfmpegThread thread({first, second, third}, &observe, &observer);
    // Set before run() starts the thread, as the callback uses it as soon as the second task
    // reports progress.
    observer.thread = &thread;
    run(thread);

    EXPECT_EQ(first->status(), "Completed");
    // A cancelled task counts as failed, not completed. The third is not started, so its status
    // stays empty, and the end is reported once for the whole run.
    EXPECT_EQ(second->status(), "Cancelled");
    EXPECT_TRUE(second->hasFailed());
    EXPECT_FALSE(second->isCompleted());
    EXPECT_EQ(third->status(), "");
    EXPECT_FALSE(std::filesystem::exists(m_outDir + "/third.mp4"));
    EXPECT_EQ(m_delegate.ends, 1);
}

TEST_F(FfmpegThreadTest, FailedTaskShowsItsErrorAndSucceedsWhenRunAgain) {
    auto task = makeTask(fixtures::videoWithAudio(), "no_such_encoder", "failed.mp4");
    task->outputOption()->bIsiTunesSupported = 1;
    RunObserver observer;
    {
        // The block destroys this thread before the next one is built; the second run uses a new
        // thread with the same task.
        FfmpegThread thread({task}, &observe, &observer);
        run(thread);
    }
    EXPECT_TRUE(task->hasFailed());
    EXPECT_FALSE(task->isCompleted());
    EXPECT_TRUE(task->status().startsWith("Error: ")) << task->status().toStdString();
    EXPECT_TRUE(task->status().contains("no_such_encoder")) << task->status().toStdString();
    EXPECT_EQ(observer.errors, 1);
    // The media-library hand-off happens whether or not the job succeeded.
    EXPECT_EQ(m_delegate.mediaLibrary.size(), 1u);

    // Only the codec and the disc type change. The failed outcome and error text are still in the
    // task, so the checks below show that a new run replaces them.
    std::strcpy(task->outputOption()->cVideoCodec, "libx264");
    std::strcpy(task->outputOption()->BurnType, "DVD");
    {
        FfmpegThread thread({task}, &observe, &observer);
        run(thread);
    }
    EXPECT_FALSE(task->hasFailed());
    EXPECT_TRUE(task->isCompleted());
    EXPECT_EQ(task->status(), "Completed");
    EXPECT_EQ(task->progression(), 100);
    EXPECT_EQ(m_delegate.dvd.size(), 1u);
    EXPECT_EQ(m_delegate.ends, 2);
    // A file that merely exists would not do: the probe shows that it can be read and holds more
    // than 1.5 seconds.
    EXPECT_GT(fixtures::probeDuration(task->outputName().toStdString()), 1.5);
}

TEST_F(FfmpegThreadTest, TasksAddedToTheCallersListAreNotRun) {
    std::vector<std::shared_ptr<EncodingTask>> list = {
        makeTask(fixtures::videoWithAudio(), "libx264", "one.mp4")};
    RunObserver observer;
    FfmpegThread thread(list, &observe, &observer);
    // After these two changes the caller's list holds just two.mp4, while the thread still
    // converts one.mp4: it took its own list when it was built.
    list.push_back(makeTask(fixtures::videoWithAudio(), "libx264", "two.mp4"));
    list.erase(list.begin());
    run(thread);
    EXPECT_TRUE(std::filesystem::exists(m_outDir + "/one.mp4"));
    EXPECT_FALSE(std::filesystem::exists(m_outDir + "/two.mp4"));
}

// What a task list does: the change hook (on the runner thread) only queues a refresh, and the
// refresh reads the row on the GUI thread while the runner goes on writing. Under
// ThreadSanitizer this shows that the runner publishes only through the task's lock and atomics.
TEST_F(FfmpegThreadTest, TheGuiReadsTheRowWhileTheRunnerWritesIt) {
    // Needed for the queued refreshes: they run when this object serves the main-thread queue.
    runtest::GuiThread gui;
    auto task = makeTask(fixtures::videoWithAudio(3.0), "libx264", "watched.mp4");
    struct Row {
        QString status;
        int progression = 0;
        TaskOutcome outcome = TaskOutcome::None;
        bool running = false;
        QString outName;
    };
    std::vector<Row> rows;
    // Only the queued part touches `rows`, so the list needs no lock. It keeps a plain pointer to
    // the task, which is valid because the test holds the task until the end.
    task->setChangeHook([&rows](const EncodingTask& changed) {
        const EncodingTask* row = &changed;
        platform::runOnMain([&rows, row] {
            rows.push_back({row->status(), row->progression(), row->outcome(), row->isRunning(),
                            row->outName()});
        });
    });
    RunObserver observer;
    FfmpegThread thread({task}, &observe, &observer);
    thread.setDelegate(&m_delegate);
    thread.start();
    // Used instead of run(), whose wait would block this thread and leave the refreshes unserved.
    ASSERT_TRUE(gui.runUntil([&] { return m_delegate.ends == 1; }));
    task->setChangeHook(nullptr);

    ASSERT_GT(rows.size(), 1u);
    // The last refresh must show the final state; an earlier row may mix values from different
    // moments, as each getter is called on its own.
    EXPECT_EQ(rows.back().status, "Completed");
    EXPECT_EQ(rows.back().progression, 100);
    EXPECT_EQ(rows.back().outcome, TaskOutcome::Completed);
    EXPECT_FALSE(rows.back().running);
}

} // namespace
