// Runs started through the facade: one run per controller at a time, and a stop that reaches
// only the controller's own run.
#include "MainController.h"

#include "MainThread.h"
#include "RunTestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Holds its job at the first progress report until released.
class HoldingDelegate : public runtest::EndCounter {
public:
    static int hold(int, int, int, const char*, void* caller, double) {
        auto* self = static_cast<HoldingDelegate*>(static_cast<FfmpegThreadDelegate*>(caller));
        self->reported = true;
        while (!self->released)
            QThread::msleep(5);
        return 0;
    }

    std::atomic<bool> reported{false};
    std::atomic<bool> released{false};
};

// Like a window's callback: every report waits for the GUI thread.
class GuiWaitingDelegate : public runtest::EndCounter {
public:
    static int report(int, int, int, const char*, void* caller, double) {
        auto* self = static_cast<GuiWaitingDelegate*>(static_cast<FfmpegThreadDelegate*>(caller));
        platform::runOnMainAndWait([self] { ++self->reportsOnGui; });
        return 0;
    }

    std::atomic<int> reportsOnGui{0};
};

using MainControllerRunTest = runtest::RunTest;

// The runner waits for the GUI thread at every report; replacing it from the GUI thread while
// it runs would wait for it forever. A second start is refused at once instead.
TEST_F(MainControllerRunTest, SecondStartWhileRunningIsRefusedWithoutBlocking) {
    MainController engine;
    GuiWaitingDelegate delegate;
    auto task = slowTask("first.mp4");
    ASSERT_TRUE(engine.startEncodingTasks({task}, &GuiWaitingDelegate::report, &delegate));
    ASSERT_TRUE(m_gui.runUntil([&] { return delegate.reportsOnGui > 0; }));
    ASSERT_TRUE(engine.isEncoding());

    auto second = runtest::makeTask(fixtures::videoWithAudio(2.0), out("second.mp4"));
    FfmpegThread* running = engine.runningThread();
    EXPECT_FALSE(engine.startEncodingTasks({second}, &GuiWaitingDelegate::report, &delegate));
    EXPECT_EQ(engine.runningThread(), running);

    ASSERT_TRUE(m_gui.runUntil([&] { return delegate.ends == 1; }));
    EXPECT_FALSE(engine.isEncoding());
    EXPECT_EQ(task->outcome(), TaskOutcome::Completed);
    EXPECT_FALSE(fs::exists(out("second.mp4")));

    // An ended runner is released and the next run starts.
    ASSERT_TRUE(engine.startEncodingTasks({second}, &GuiWaitingDelegate::report, &delegate));
    ASSERT_TRUE(m_gui.runUntil([&] { return delegate.ends == 2; }));
    EXPECT_EQ(second->outcome(), TaskOutcome::Completed);
}

// Two windows convert at once; stopping one leaves the other's job running to its end.
TEST_F(MainControllerRunTest, CancelStopsOnlyThisControllersRun) {
    MainController stopped;
    MainController other;
    HoldingDelegate stoppedDelegate;
    HoldingDelegate otherDelegate;
    auto stoppedTask = slowTask("stopped.mp4");
    auto otherTask = slowTask("other.mp4");
    ASSERT_TRUE(
        stopped.startEncodingTasks({stoppedTask}, &HoldingDelegate::hold, &stoppedDelegate));
    ASSERT_TRUE(other.startEncodingTasks({otherTask}, &HoldingDelegate::hold, &otherDelegate));
    // Both jobs are running, each held at its first report.
    ASSERT_TRUE(m_gui.runUntil([&] { return stoppedDelegate.reported && otherDelegate.reported; }));

    stopped.cancelEncoding();
    stoppedDelegate.released = true;
    ASSERT_TRUE(m_gui.runUntil([&] { return stoppedDelegate.ends == 1; }));
    EXPECT_EQ(stoppedTask->outcome(), TaskOutcome::Stopped);

    otherDelegate.released = true;
    ASSERT_TRUE(m_gui.runUntil([&] { return otherDelegate.ends == 1; }));
    EXPECT_EQ(otherTask->outcome(), TaskOutcome::Completed);
    EXPECT_EQ(otherTask->status(), "Completed");
    EXPECT_NEAR(fixtures::probeDuration(out("other.mp4")), 20.0, 0.2);
}

// At quit every job of the process is stopped.
TEST_F(MainControllerRunTest, StopAllStopsEveryRun) {
    MainController first;
    MainController second;
    HoldingDelegate firstDelegate;
    HoldingDelegate secondDelegate;
    auto firstTask = slowTask("a.mp4");
    auto secondTask = slowTask("b.mp4");
    ASSERT_TRUE(first.startEncodingTasks({firstTask}, &HoldingDelegate::hold, &firstDelegate));
    ASSERT_TRUE(second.startEncodingTasks({secondTask}, &HoldingDelegate::hold, &secondDelegate));
    ASSERT_TRUE(m_gui.runUntil([&] { return firstDelegate.reported && secondDelegate.reported; }));
    MainController::stopAllConversions();
    firstDelegate.released = true;
    secondDelegate.released = true;
    ASSERT_TRUE(
        m_gui.runUntil([&] { return firstDelegate.ends == 1 && secondDelegate.ends == 1; }));
    EXPECT_EQ(firstTask->outcome(), TaskOutcome::Stopped);
    EXPECT_EQ(secondTask->outcome(), TaskOutcome::Stopped);
}

} // namespace
