#include "ConversionRunAdapter.h"

#include "EncodingTask.h"
#include "Log.h"
#include "MainController.h"
#include "MainThread.h"

#include <QPointer>

#include <algorithm>

ConversionRunAdapter::ConversionRunAdapter(MainController& engine, QObject* parent)
    : QObject(parent), m_engine(engine) {}

ConversionRunAdapter::~ConversionRunAdapter() {
    if (!m_run)
        return;
    if (m_active)
        stop();
    m_run->wait();
    // Its end notice may still be queued for the GUI thread; it must not reach this object.
    m_run->setDelegate(nullptr);
}

int ConversionRunAdapter::percentOf(double secondsDone, double total) {
    if (!(total > 0))
        return 0;
    const double done = std::clamp(secondsDone, 0.0, total);
    return static_cast<int>(100.0 * done / total);
}

bool ConversionRunAdapter::start(const FfmpegThread::TaskList& tasks) {
    if (m_active || m_engine.isEncoding()) {
        platform::logWarning("A conversion run is still in progress; the new run was not started");
        return false;
    }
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
    if (!m_engine.startEncodingTasks(tasks, &ConversionRunAdapter::onProgress, this))
        return false;
    m_run = m_engine.runningThreadHandle();
    m_active = true;
    return true;
}

void ConversionRunAdapter::pause() {
    if (!m_active)
        return;
    const std::lock_guard guard(m_lock);
    if (!m_stopped)
        m_paused = true;
}

void ConversionRunAdapter::resume() {
    {
        const std::lock_guard guard(m_lock);
        m_paused = false;
    }
    m_wake.notify_all();
}

bool ConversionRunAdapter::isPaused() const {
    const std::lock_guard guard(m_lock);
    return m_paused;
}

void ConversionRunAdapter::stop() {
    if (!m_active)
        return;
    {
        const std::lock_guard guard(m_lock);
        m_stopped = true;
        m_paused = false;
    }
    m_wake.notify_all();
    m_run->setCancel(true);
}

bool ConversionRunAdapter::isStopped() const {
    const std::lock_guard guard(m_lock);
    return m_stopped;
}

void ConversionRunAdapter::post(std::function<void(ConversionRunAdapter&)> fn) {
    platform::runOnMain([self = QPointer<ConversionRunAdapter>(this), fn = std::move(fn)] {
        if (self)
            fn(*self);
    });
}

int ConversionRunAdapter::onProgress(int, int, int errorFlag, const char*, void* callerObj,
                                     double secondsDone) {
    // The caller pointer is the delegate pointer the engine was given.
    auto* self = static_cast<ConversionRunAdapter*>(static_cast<FfmpegThreadDelegate*>(callerObj));
    // An error report ends the job; the runner keeps its text as the task's failure reason.
    if (errorFlag)
        return self->isStopped() ? 1 : 0;
    return self->reportProgress(secondsDone);
}

int ConversionRunAdapter::reportProgress(double secondsDone) {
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
    post([task, secondsDone, percent, batch](ConversionRunAdapter& self) {
        emit self.progress(task, secondsDone, percent);
        emit self.batchProgress(batch);
    });
    return waitWhilePaused(*task) ? 1 : 0;
}

bool ConversionRunAdapter::waitWhilePaused(EncodingTask& task) {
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

void ConversionRunAdapter::taskStarting(const std::shared_ptr<EncodingTask>& task) {
    {
        const std::lock_guard guard(m_lock);
        m_current = task;
    }
    post([task](ConversionRunAdapter& self) { emit self.taskStarted(task); });
}

void ConversionRunAdapter::taskFinished(const std::shared_ptr<EncodingTask>& task) {
    {
        const std::lock_guard guard(m_lock);
        if (m_current == task)
            m_current.reset();
    }
    if (task->outcome() != TaskOutcome::Skipped)
        m_secondsBefore += std::max(task->dbDuration(), 0.0);
    const TaskOutcome outcome = task->outcome();
    const QString reason = task->failureReason();
    post([task, outcome, reason](ConversionRunAdapter& self) {
        emit self.taskEnded(task, outcome, reason);
        if (outcome == TaskOutcome::Failed)
            emit self.errorMessage(reason);
    });
}

void ConversionRunAdapter::conversionEnd() {
    m_active = false;
    emit runEnded(isStopped());
}

void ConversionRunAdapter::sendFileToiTunes(const QString& outputPath) {
    if (m_forward)
        m_forward->sendFileToiTunes(outputPath);
}

void ConversionRunAdapter::addFileToDVDMpegList(const QString& outputPath) {
    if (m_forward)
        m_forward->addFileToDVDMpegList(outputPath);
}

std::optional<bool> ConversionRunAdapter::getIsNormalizer() {
    return m_forward ? m_forward->getIsNormalizer() : std::nullopt;
}

std::optional<QString> ConversionRunAdapter::volumeNormalizer(const QString& inputPath) {
    return m_forward ? m_forward->volumeNormalizer(inputPath) : std::nullopt;
}

bool ConversionRunAdapter::addConvertedDuration(double seconds) {
    return m_forward && m_forward->addConvertedDuration(seconds);
}
