#include "ConversionRunAdapter.h"

#include "EncodingTask.h"
#include "FfmpegThreadDelegate.h"
#include "Log.h"
#include "MainController.h"
#include "MainThread.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>

// The run's side: the runner's delegate and its callback's caller. Shared, so that an adapter
// destroyed mid-run leaves it to the runner until the run's end notice has been delivered.
class ConversionRunAdapter::Run : public FfmpegThreadDelegate,
                                  public std::enable_shared_from_this<Run> {
public:
    // GUI thread only.
    ConversionRunAdapter* front = nullptr;   // null once the adapter is gone
    std::shared_ptr<FfmpegThread> runner;    // the run in progress or the last one
    std::shared_ptr<Run> keepAlive;          // self, while a run without adapter ends
    FfmpegThreadDelegate* forward = nullptr; // set before start, read by the runner

    // Before the runner exists.
    void reset(const FfmpegThread::TaskList& tasks);
    void pause();
    void resume();
    bool isPaused() const;
    void stop();
    bool isStopped() const;

    static int onProgress(int unused0, int unused1, int errorFlag, const char* message,
                          void* callerObj, double secondsDone);

private:
    // FfmpegThreadDelegate: conversionEnd on the GUI thread, the rest on the runner thread.
    void sendFileToiTunes(const QString& outputPath) override;
    void addFileToDVDMpegList(const QString& outputPath) override;
    void conversionEnd() override;
    std::optional<bool> getIsNormalizer() override;
    std::optional<QString> volumeNormalizer(const QString& inputPath) override;
    bool addConvertedDuration(double seconds) override;
    void taskStarting(const std::shared_ptr<EncodingTask>& task) override;
    void taskFinished(const std::shared_ptr<EncodingTask>& task) override;

    int reportProgress(double secondsDone);
    // Blocks the runner while paused; true when the run was stopped.
    bool waitWhilePaused(EncodingTask& task);
    // Queues fn to the GUI thread; dropped when the adapter is gone by then.
    void post(std::function<void(ConversionRunAdapter&)> fn);

    mutable std::mutex m_lock; // guards m_paused, m_stopped and m_current
    std::condition_variable m_wake;
    bool m_paused = false;
    bool m_stopped = false;
    std::shared_ptr<EncodingTask> m_current;

    // Runner thread only (reset before the runner exists).
    double m_totalSeconds = 0;
    double m_secondsBefore = 0; // durations of the tasks already ended
};

ConversionRunAdapter::ConversionRunAdapter(MainController& engine, QObject* parent)
    : QObject(parent), m_engine(engine), m_run(std::make_shared<Run>()) {
    m_run->front = this;
}

ConversionRunAdapter::~ConversionRunAdapter() {
    m_run->front = nullptr;
    if (m_active) {
        m_run->stop();
        m_run->keepAlive = m_run;
    }
}

void ConversionRunAdapter::setForwardDelegate(FfmpegThreadDelegate* forward) {
    m_run->forward = forward;
}

int ConversionRunAdapter::percentOf(double secondsDone, double total) {
    if (!(total > 0))
        return 0;
    const double done = std::clamp(secondsDone, 0.0, total);
    return static_cast<int>(100.0 * done / total);
}

bool ConversionRunAdapter::start(const FfmpegThread::TaskList& tasks) {
    if (m_active) {
        platform::logWarning("A conversion run is still in progress; the new run was not started");
        return false;
    }
    m_run->reset(tasks);
    // The engine refuses (and logs) while it runs another adapter's run.
    if (!m_engine.startEncodingTasks(tasks, &Run::onProgress, m_run.get()))
        return false;
    m_run->runner = m_engine.runningThreadHandle();
    m_active = true;
    return true;
}

void ConversionRunAdapter::pause() {
    if (m_active)
        m_run->pause();
}

void ConversionRunAdapter::resume() {
    m_run->resume();
}

bool ConversionRunAdapter::isPaused() const {
    return m_run->isPaused();
}

void ConversionRunAdapter::stop() {
    if (m_active)
        m_run->stop();
}

void ConversionRunAdapter::endRun(bool stopped) {
    m_active = false;
    emit runEnded(stopped);
}

void ConversionRunAdapter::Run::reset(const FfmpegThread::TaskList& tasks) {
    {
        const std::lock_guard guard(m_lock);
        m_paused = false;
        m_stopped = false;
        m_current.reset();
    }
    m_totalSeconds = 0;
    m_secondsBefore = 0;
    for (const auto& task : tasks)
        if (task->bForConvert())
            m_totalSeconds += task->dbDuration();
}

void ConversionRunAdapter::Run::pause() {
    const std::lock_guard guard(m_lock);
    if (!m_stopped)
        m_paused = true;
}

void ConversionRunAdapter::Run::resume() {
    {
        const std::lock_guard guard(m_lock);
        m_paused = false;
    }
    m_wake.notify_all();
}

bool ConversionRunAdapter::Run::isPaused() const {
    const std::lock_guard guard(m_lock);
    return m_paused;
}

void ConversionRunAdapter::Run::stop() {
    {
        const std::lock_guard guard(m_lock);
        m_stopped = true;
        m_paused = false;
    }
    m_wake.notify_all();
    runner->setCancel(true);
}

bool ConversionRunAdapter::Run::isStopped() const {
    const std::lock_guard guard(m_lock);
    return m_stopped;
}

void ConversionRunAdapter::Run::post(std::function<void(ConversionRunAdapter&)> fn) {
    platform::runOnMain([self = shared_from_this(), fn = std::move(fn)] {
        if (self->front)
            fn(*self->front);
    });
}

int ConversionRunAdapter::Run::onProgress(int, int, int errorFlag, const char*, void* callerObj,
                                          double secondsDone) {
    // The caller pointer is the delegate pointer the engine was given.
    auto* self = static_cast<Run*>(static_cast<FfmpegThreadDelegate*>(callerObj));
    // An error report ends the job; the runner keeps its text as the task's failure reason.
    if (errorFlag)
        return self->isStopped() ? 1 : 0;
    return self->reportProgress(secondsDone);
}

int ConversionRunAdapter::Run::reportProgress(double secondsDone) {
    std::shared_ptr<EncodingTask> task;
    {
        const std::lock_guard guard(m_lock);
        task = m_current;
    }
    if (!task)
        return isStopped() ? 1 : 0;
    const double duration = task->dbDuration();
    const double done = std::min(secondsDone, std::max(duration, 0.0));
    const int percent = percentOf(done, duration);
    const int batch = percentOf(m_secondsBefore + done, m_totalSeconds);
    task->setProgression(percent);
    post([task, secondsDone, percent, batch](ConversionRunAdapter& adapter) {
        emit adapter.progress(task, secondsDone, percent);
        emit adapter.batchProgress(batch);
    });
    return waitWhilePaused(*task) ? 1 : 0;
}

bool ConversionRunAdapter::Run::waitWhilePaused(EncodingTask& task) {
    {
        const std::lock_guard guard(m_lock);
        if (!m_paused || m_stopped)
            return m_stopped;
    }
    const QString statusBefore = task.status();
    task.setStatus("Pause");
    bool stopped = false;
    {
        std::unique_lock guard(m_lock);
        m_wake.wait(guard, [this] { return !m_paused || m_stopped; });
        stopped = m_stopped;
    }
    if (!stopped)
        task.setStatus(statusBefore);
    return stopped;
}

void ConversionRunAdapter::Run::taskStarting(const std::shared_ptr<EncodingTask>& task) {
    {
        const std::lock_guard guard(m_lock);
        m_current = task;
    }
    post([task](ConversionRunAdapter& adapter) { emit adapter.taskStarted(task); });
}

void ConversionRunAdapter::Run::taskFinished(const std::shared_ptr<EncodingTask>& task) {
    {
        const std::lock_guard guard(m_lock);
        if (m_current == task)
            m_current.reset();
    }
    const TaskOutcome outcome = task->outcome();
    if (outcome != TaskOutcome::Skipped)
        m_secondsBefore += std::max(task->dbDuration(), 0.0);
    const QString reason = task->failureReason();
    post([task, outcome, reason](ConversionRunAdapter& adapter) {
        emit adapter.taskEnded(task, outcome, reason);
        if (outcome == TaskOutcome::Failed)
            emit adapter.errorMessage(reason);
    });
}

void ConversionRunAdapter::Run::conversionEnd() {
    // Kept until this call returns, also when a runEnded handler destroys the adapter; a run
    // whose adapter is gone frees this side here, as nothing of the run calls it any more.
    const std::shared_ptr<Run> self = shared_from_this();
    keepAlive.reset();
    if (front)
        front->endRun(isStopped());
}

void ConversionRunAdapter::Run::sendFileToiTunes(const QString& outputPath) {
    if (forward)
        forward->sendFileToiTunes(outputPath);
}

void ConversionRunAdapter::Run::addFileToDVDMpegList(const QString& outputPath) {
    if (forward)
        forward->addFileToDVDMpegList(outputPath);
}

std::optional<bool> ConversionRunAdapter::Run::getIsNormalizer() {
    return forward ? forward->getIsNormalizer() : std::nullopt;
}

std::optional<QString> ConversionRunAdapter::Run::volumeNormalizer(const QString& inputPath) {
    return forward ? forward->volumeNormalizer(inputPath) : std::nullopt;
}

bool ConversionRunAdapter::Run::addConvertedDuration(double seconds) {
    return forward && forward->addConvertedDuration(seconds);
}
