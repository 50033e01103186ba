/*
 * Runs ConversionRunAdapter on real conversions and checks what it signals: order, thread,
 * percentages, outcomes and the end of the run. A Recorder subscribes to the adapter before
 * start() and logs each signal as an Event; the test then turns the GUI event loop until the run
 * has ended or a task has reached some state, and reads the log and the task. Several tests hold a
 * job midway by pausing it from its own progress signal. The engine takes one run at a time, and
 * an adapter may be destroyed while its run is still going.
 */
#include "ConversionRunAdapter.h"

#include "MainController.h"
#include "RunTestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <filesystem>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Everything the adapter emitted, in order, with the thread it was emitted on.
struct Recorder {
    // One signal, whatever its kind. percent is -1 where the signal has none, and for runEnded it
    // holds the stopped flag as 1 or 0. The task pointer is for comparing only; the tests keep the
    // tasks alive.
    struct Event {
        Event(std::string kind, EncodingTask* task = nullptr, int percent = -1,
              TaskOutcome outcome = TaskOutcome::None, QString text = {})
            : kind(std::move(kind)), task(task), percent(percent), outcome(outcome),
              text(std::move(text)) {}
        std::string kind;
        EncodingTask* task;
        int percent;
        TaskOutcome outcome;
        QString text;
    };

    explicit Recorder(ConversionRunAdapter& adapter) {
        // Connected without a receiver object, the lambdas run directly on the thread that emits,
        // so this check sees the adapter's real thread. A receiver living on the GUI thread would
        // have the calls queued there and hide a wrong one. They also hold this, so the recorder
        // must not move or die while signals can still come.
        auto note = [this](Event event) {
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                offGuiThread = true;
            events.push_back(std::move(event));
        };
        QObject::connect(&adapter, &ConversionRunAdapter::taskStarted,
                         [note](std::shared_ptr<EncodingTask> task) {
                             note({"started", task.get()});
                         });
        QObject::connect(&adapter, &ConversionRunAdapter::progress,
                         [note](std::shared_ptr<EncodingTask> task, double, int percent) {
                             note({"progress", task.get(), percent});
                         });
        QObject::connect(&adapter, &ConversionRunAdapter::batchProgress, [note](int percent) {
            note({"batch", nullptr, percent});
        });
        QObject::connect(
            &adapter, &ConversionRunAdapter::taskEnded,
            [note](std::shared_ptr<EncodingTask> task, TaskOutcome outcome, QString reason) {
                note({"ended", task.get(), -1, outcome, reason});
            });
        QObject::connect(&adapter, &ConversionRunAdapter::errorMessage, [note](QString text) {
            note({"error", nullptr, -1, {}, text});
        });
        // The event is logged before ended is set, so a test that waited for ended finds runEnded
        // already in the log.
        QObject::connect(&adapter, &ConversionRunAdapter::runEnded, [this, note](bool stopped) {
            note({"runEnded", nullptr, stopped ? 1 : 0});
            ended = true;
        });
    }

    // A null task counts events of the kind for any task; find() differs and takes null literally.
    int count(const std::string& kind, const EncodingTask* task = nullptr) const {
        int n = 0;
        for (const auto& e : events)
            n += e.kind == kind && (!task || e.task == task);
        return n;
    }
    // Gives the first match or null. The pointer goes into events and may become invalid once
    // another event is added, so look things up after the run has ended.
    const Event* find(const std::string& kind, const EncodingTask* task) const {
        for (const auto& e : events)
            if (e.kind == kind && e.task == task)
                return &e;
        return nullptr;
    }

    std::vector<Event> events;
    bool offGuiThread = false;
    bool ended = false;
};

class ConversionRunAdapterTest : public runtest::RunTest {
protected:
    // Lives in the fixture, so it outlasts the adapters the tests create on the stack and can be
    // shared by two of them.
    MainController m_engine;
};

TEST_F(ConversionRunAdapterTest, ReportsEachTaskInOrderOnTheGuiThread) {
    auto first = runtest::makeTask(fixtures::videoWithAudio(2.0), out("first.mp4"));
    auto unchecked = runtest::makeTask(fixtures::videoWithAudio(2.0), out("unchecked.mp4"));
    unchecked->setBForConvert(false);
    auto second = runtest::makeTask(fixtures::videoWithAudio(3.0), out("second.mkv"));
    ConversionRunAdapter adapter(m_engine);
    Recorder recorder(adapter);
    ASSERT_TRUE(adapter.start({first, unchecked, second}));
    EXPECT_TRUE(adapter.isActive());
    ASSERT_TRUE(m_gui.runUntil([&] { return recorder.ended; }));

    EXPECT_FALSE(recorder.offGuiThread);
    EXPECT_FALSE(adapter.isActive());
    // started(first) < every progress(first) < ended(first) < started(second) < ... < runEnded
    std::vector<std::string> sequence;
    int lastPercent = -1;
    int lastBatch = -1;
    EncodingTask* lastTask = nullptr;
    for (const auto& e : recorder.events) {
        if (e.kind == "batch") {
            // The batch figure covers the whole run: unlike lastPercent it is not reset when a
            // task starts, so it may not fall between tasks.
            EXPECT_GE(e.percent, lastBatch);
            lastBatch = e.percent;
            continue;
        }
        if (e.kind == "progress") {
            EXPECT_EQ(e.task, lastTask);
            EXPECT_GE(e.percent, lastPercent);
            EXPECT_LE(e.percent, 100);
            lastPercent = e.percent;
            continue;
        }
        if (e.kind == "started") {
            lastTask = e.task;
            lastPercent = -1;
        }
        // runEnded has no task and gets no suffix. An event for the unchecked task would get none
        // either and so break the comparison.
        sequence.push_back(e.kind + (e.task == first.get() ? ":first" : "") +
                           (e.task == second.get() ? ":second" : ""));
    }
    EXPECT_EQ(sequence, (std::vector<std::string>{"started:first", "ended:first", "started:second",
                                                  "ended:second", "runEnded"}));
    EXPECT_EQ(recorder.find("ended", first.get())->outcome, TaskOutcome::Completed);
    EXPECT_EQ(recorder.find("ended", second.get())->outcome, TaskOutcome::Completed);
    EXPECT_EQ(recorder.events.back().percent, 0); // runEnded(false)
    EXPECT_EQ(recorder.count("error"), 0);
    EXPECT_GE(recorder.count("progress", second.get()), 1);
    EXPECT_EQ(second->progression(), 100);
    EXPECT_EQ(unchecked->outcome(), TaskOutcome::None);
    EXPECT_FALSE(fs::exists(out("unchecked.mp4")));
    EXPECT_NEAR(fixtures::probeDuration(out("second.mkv")), 3.0, 0.2);
}

TEST_F(ConversionRunAdapterTest, PauseHoldsTheJobUntilResume) {
    auto task = slowTask("paused.mp4");
    ConversionRunAdapter adapter(m_engine);
    Recorder recorder(adapter);
    // Pauses on a progress report, which proves that the job is under way; a fixed delay might hit
    // before it starts or after its end.
    QObject::connect(&adapter, &ConversionRunAdapter::progress, &adapter,
                     [&adapter] { adapter.pause(); });
    ASSERT_TRUE(adapter.start({task}));
    // Waits for the job itself to show the pause. Until it is held, reports already on their way
    // could still raise the counts taken next.
    ASSERT_TRUE(m_gui.runUntil([&] { return task->status() == "Pause"; }));
    EXPECT_TRUE(adapter.isPaused());
    // Held in its progress call, the job reports nothing more, however long the pause lasts.
    const int reports = recorder.count("progress");
    const int percent = task->progression();
    m_gui.runFor(1500);
    EXPECT_EQ(recorder.count("progress"), reports);
    EXPECT_EQ(task->progression(), percent);
    EXPECT_LT(percent, 100);

    // Without this the next report after resume() would pause the job again, and the wait for the
    // end would fail.
    QObject::disconnect(&adapter, &ConversionRunAdapter::progress, &adapter, nullptr);
    adapter.resume();
    EXPECT_FALSE(adapter.isPaused());
    ASSERT_TRUE(m_gui.runUntil([&] { return recorder.ended; }));
    EXPECT_EQ(task->outcome(), TaskOutcome::Completed);
    EXPECT_EQ(task->status(), "Completed");
    EXPECT_EQ(recorder.events.back().percent, 0); // not stopped
    EXPECT_NEAR(fixtures::probeDuration(out("paused.mp4")), 20.0, 0.2);
}

TEST_F(ConversionRunAdapterTest, StopWhilePausedFinalizesTheFileAndSkipsTheRest) {
    auto task = slowTask("stopped.mp4");
    auto next = runtest::makeTask(fixtures::videoWithAudio(2.0), out("next.mp4"));
    ConversionRunAdapter adapter(m_engine);
    Recorder recorder(adapter);
    QObject::connect(&adapter, &ConversionRunAdapter::progress, &adapter,
                     [&adapter] { adapter.pause(); });
    ASSERT_TRUE(adapter.start({task, next}));
    ASSERT_TRUE(m_gui.runUntil([&] { return task->status() == "Pause"; }));
    // The job is held in its progress call here, so stop() also has to let it go; otherwise the
    // run could not end.
    adapter.stop();
    EXPECT_FALSE(adapter.isPaused());
    ASSERT_TRUE(m_gui.runUntil([&] { return recorder.ended; }));

    EXPECT_EQ(recorder.find("ended", task.get())->outcome, TaskOutcome::Stopped);
    EXPECT_EQ(task->status(), "Cancelled");
    EXPECT_TRUE(task->hasFailed());
    // A task the run did not reach still gets its ended signal, as Skipped, but no started.
    EXPECT_EQ(recorder.find("ended", next.get())->outcome, TaskOutcome::Skipped);
    EXPECT_EQ(recorder.find("started", next.get()), nullptr);
    EXPECT_EQ(recorder.events.back().kind, "runEnded");
    EXPECT_EQ(recorder.events.back().percent, 1); // runEnded(true)
    EXPECT_FALSE(fs::exists(out("next.mp4")));
    // ffmpeg was told to finish: what was encoded so far is a playable file.
    const double kept = fixtures::probeDuration(out("stopped.mp4"));
    EXPECT_GT(kept, 0.0);
    EXPECT_LT(kept, 20.0);
    EXPECT_EQ(fixtures::probeValue(out("stopped.mp4"), "v:0", "stream=codec_name"), "h264");
}

TEST_F(ConversionRunAdapterTest, FailureCarriesFfmpegsTextAndTheNextTaskRuns) {
    // ffmpeg has no encoder of this name, so the task fails whatever the input is.
    auto broken =
        runtest::makeTask(fixtures::videoWithAudio(2.0), out("broken.mp4"), "no_such_encoder");
    auto good = runtest::makeTask(fixtures::videoWithAudio(2.0), out("good.mp4"));
    ConversionRunAdapter adapter(m_engine);
    Recorder recorder(adapter);
    ASSERT_TRUE(adapter.start({broken, good}));
    ASSERT_TRUE(m_gui.runUntil([&] { return recorder.ended; }));

    const Recorder::Event* failed = recorder.find("ended", broken.get());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->outcome, TaskOutcome::Failed);
    EXPECT_TRUE(failed->text.contains("no_such_encoder")) << failed->text.toStdString();
    // One text in four places: the ended signal, the task's reason, its status after the "Error: "
    // prefix, and a single errorMessage.
    EXPECT_EQ(broken->failureReason(), failed->text);
    EXPECT_EQ(broken->status(), "Error: " + failed->text);
    ASSERT_EQ(recorder.count("error"), 1);
    for (const auto& e : recorder.events) {
        if (e.kind == "error") {
            EXPECT_EQ(e.text, failed->text);
        }
    }
    EXPECT_EQ(recorder.find("ended", good.get())->outcome, TaskOutcome::Completed);
    // A failed task does not count as a stop, so runEnded carries false.
    EXPECT_EQ(recorder.events.back().percent, 0);
}

TEST_F(ConversionRunAdapterTest, ASecondStartWhileActiveIsRefused) {
    auto task = slowTask("busy.mp4");
    auto other = runtest::makeTask(fixtures::videoWithAudio(2.0), out("other.mp4"));
    ConversionRunAdapter adapter(m_engine);
    ConversionRunAdapter second(m_engine);
    Recorder recorder(adapter);
    Recorder secondRecorder(second);
    // Holds the first run active for as long as the refused starts need, however fast the machine
    // is.
    QObject::connect(&adapter, &ConversionRunAdapter::progress, &adapter,
                     [&adapter] { adapter.pause(); });
    ASSERT_TRUE(adapter.start({task}));
    ASSERT_TRUE(m_gui.runUntil([&] { return task->status() == "Pause"; }));
    EXPECT_FALSE(adapter.start({other}));
    EXPECT_FALSE(second.start({other})); // the engine runs one run at a time
    EXPECT_FALSE(second.isActive());
    adapter.stop();
    ASSERT_TRUE(m_gui.runUntil([&] { return recorder.ended; }));
    EXPECT_TRUE(secondRecorder.events.empty());
    EXPECT_FALSE(fs::exists(out("other.mp4")));

    // Once the run has ended, the engine takes the next one.
    ASSERT_TRUE(second.start({other}));
    ASSERT_TRUE(m_gui.runUntil([&] { return secondRecorder.ended; }));
    EXPECT_EQ(other->outcome(), TaskOutcome::Completed);
}

TEST_F(ConversionRunAdapterTest, DestroyedMidRunStopsItsRunAndEmitsNothingLater) {
    auto task = slowTask("abandoned.mp4");
    bool sawProgress = false;
    {
        // The end of this block destroys the adapter while the job is encoding; sawProgress stays
        // outside because the handler writes to it.
        ConversionRunAdapter adapter(m_engine);
        QObject::connect(&adapter, &ConversionRunAdapter::progress, &adapter,
                         [&sawProgress] { sawProgress = true; });
        ASSERT_TRUE(adapter.start({task}));
        ASSERT_TRUE(m_gui.runUntil([&] { return sawProgress; }));
    }
    // The runner ends by itself; its queued reports and end notice find no adapter.
    ASSERT_TRUE(m_gui.runUntil([&] { return !m_engine.isEncoding(); }));
    m_gui.runFor(200);
    EXPECT_FALSE(m_engine.isEncoding());
    EXPECT_EQ(task->outcome(), TaskOutcome::Stopped);
}

// Closing a window mid-run must not freeze it: the adapter goes at once even while its runner
// is busy where no stop reaches it (here inside a delegate question), and the run then ends by
// itself as stopped.
TEST_F(ConversionRunAdapterTest, DestroyedWhileTheRunnerIsBusyDoesNotWaitForIt) {
    // Keeps the runner busy: it stays in getIsNormalizer() until released. The flags are atomic
    // because the runner's thread and the test's thread both use them.
    struct HoldingForward : runtest::EndCounter {
        std::optional<bool> getIsNormalizer() override {
            asked = true;
            // Held until the test releases it; the bound is a hang guard, not a speed check.
            for (int i = 0; i < 6000 && !released; ++i)
                QThread::msleep(10);
            // 6000 waits of 10 ms give about 60 s at most. Should the adapter's destructor wait
            // for the runner, released would not be set in that time, the loop would run out and
            // this would stay false.
            heldUntilReleased = released.load();
            return std::nullopt;
        }
        std::atomic<bool> asked{false};
        std::atomic<bool> released{false};
        std::atomic<bool> heldUntilReleased{false};
    } forward;
    auto task = slowTask("closed.mp4");
    {
        ConversionRunAdapter adapter(m_engine);
        adapter.setForwardDelegate(&forward);
        ASSERT_TRUE(adapter.start({task}));
        ASSERT_TRUE(m_gui.runUntil([&] { return forward.asked.load(); }));
    }
    // Set only after the adapter is gone. forward itself is declared outside the block, since the
    // runner is still inside it.
    forward.released = true;
    ASSERT_TRUE(m_gui.runUntil([&] { return !m_engine.isEncoding(); }));
    m_gui.runFor(200);
    EXPECT_TRUE(forward.heldUntilReleased);
    EXPECT_EQ(task->outcome(), TaskOutcome::Stopped);
}

// A task whose duration is unknown (0) still converts; every percentage it reports is 0.
TEST_F(ConversionRunAdapterTest, UnknownDurationsReportZeroPercent) {
    auto task = runtest::makeTask(fixtures::videoWithAudio(3.0), out("unknown.mp4"));
    task->setDbDuration(0);
    ConversionRunAdapter adapter(m_engine);
    Recorder recorder(adapter);
    ASSERT_TRUE(adapter.start({task}));
    ASSERT_TRUE(m_gui.runUntil([&] { return recorder.ended; }));
    EXPECT_GE(recorder.count("progress"), 1);
    for (const auto& e : recorder.events) {
        if (e.kind == "progress" || e.kind == "batch") {
            EXPECT_EQ(e.percent, 0) << e.kind;
        }
    }
    EXPECT_EQ(task->outcome(), TaskOutcome::Completed);
}

// The share is cut to a whole percentage and kept within 0 to 100: 2.55 of 10 is 25.5 and gives
// 25, 50 of 60 gives 83, 15 of 10 gives 100 and -1 of 10 gives 0. A total of 0 or -1 gives 0,
// which matches the 0 reported for unknown durations above.
TEST(ConversionRunAdapterPercent, TruncatedAndZeroWithoutATotal) {
    struct Case {
        double done;
        double total;
        int percent;
    };
    const Case cases[] = {{5, 0, 0},     {5, -1, 0},  {0, 10, 0},   {2.55, 10, 25},
                          {15, 10, 100}, {-1, 10, 0}, {50, 60, 83}, {80, 100, 80}};
    for (const auto& c : cases)
        EXPECT_EQ(ConversionRunAdapter::percentOf(c.done, c.total), c.percent)
            << c.done << " of " << c.total;
}

} // namespace
