/*
 * Converts a list of tasks one after another on a worker thread and gives each converted task its
 * outcome. runTask announces a task to the delegate, lets it supply a volume-normalized input, and
 * has startEncoding do the conversion and translate its result. Progress reports pass through
 * forwardProgress, whose return value can stop the job. The lock guards the current task, the
 * timer and the last error text, which other threads may read. After the last task the delegate
 * gets its end notice on the main thread.
 */
#include "FfmpegThread.h"

#include "Conversion.h"
#include "EncodingTask.h"
#include "FfmpegThreadDelegate.h"
#include "MainThread.h"

#include <exception>

namespace {

// The outcome is set last in these three helpers because setOutcome calls the change hook, which
// then finds the final status and running flag.
void markStopped(EncodingTask& task) {
    task.setIsRunning(false);
    task.setStatus("Cancelled");
    task.setOutcome(TaskOutcome::Stopped);
}

void markFailed(EncodingTask& task, const QString& reason) {
    task.setStatus("Error: " + reason);
    task.setIsRunning(false);
    task.setOutcome(TaskOutcome::Failed, reason);
}

void markCompleted(EncodingTask& task) {
    task.setProgression(100);
    task.setStatus("Completed");
    task.setIsRunning(false);
    task.setOutcome(TaskOutcome::Completed);
}

} // namespace

FfmpegThread::FfmpegThread(TaskList tasks, ConvertProgressCallback callback, void* callerObj)
    : m_tasks(std::move(tasks)), m_callback(callback), m_callerObj(callerObj) {}

FfmpegThread::~FfmpegThread() {
    // The thread works on this object's members, so they must not go away before it has ended.
    wait();
}

std::shared_ptr<EncodingTask> FfmpegThread::encodingTask() const {
    const std::lock_guard guard(m_lock);
    return m_current;
}

QDateTime FfmpegThread::timer() const {
    const std::lock_guard guard(m_lock);
    return m_timer;
}

void FfmpegThread::setTimer(const QDateTime& time) {
    const std::lock_guard guard(m_lock);
    m_timer = time;
}

// Sees every report of the job first, to remember the library's error text, then hands it to
// the run's own callback with the run's caller pointer.
int FfmpegThread::forwardProgress(int unused0, int unused1, int errorFlag, const char* message,
                                  void* runner, double secondsDone) {
    // The pointer is the `this` that startEncoding passes to convertTask; the run's own caller
    // pointer is kept in m_callerObj.
    auto* self = static_cast<FfmpegThread*>(runner);
    if (errorFlag && message) {
        const std::lock_guard guard(self->m_lock);
        self->m_lastError = message;
    }
    // Without a callback the answer is 0, which lets the job go on; 1 asks it to stop.
    const int answer = self->m_callback ? self->m_callback(unused0, unused1, errorFlag, message,
                                                           self->m_callerObj, secondsDone)
                                        : 0;
    // The run's own stop: only this job is stopped, never every job of the process.
    return self->bCancel() ? 1 : answer;
}

void FfmpegThread::startEncoding(EncodingTask& task) {
    task.setIsRunning(true);
    task.setOutcome(TaskOutcome::None);
    task.setStatus("Starting...");
    task.setProgression(0);
    setTimer(QDateTime::currentDateTime());
    {
        // Cleared for each job, so a failure without a message is not explained with the text of
        // an earlier task.
        const std::lock_guard guard(m_lock);
        m_lastError.clear();
    }

    // 0 means completed and 1 stopped; every other result is a failure.
    const int result = Conversion::convertTask(task, &FfmpegThread::forwardProgress, this);

    // The job's result decides: a job that ran to its end is complete even when a stop came
    // after it had finished.
    if (result == 0) {
        markCompleted(task);
    } else if (result == 1) {
        markStopped(task);
    } else {
        std::string reason;
        {
            // The text is copied out so that the lock is free again before markFailed triggers the
            // change hook.
            const std::lock_guard guard(m_lock);
            reason = m_lastError;
        }
        markFailed(task, QString::fromStdString(reason.empty() ? "conversion failed" : reason));
    }

    if (QString::fromUtf8(task.outputOption()->BurnType) == "DVD" && m_delegate)
        m_delegate->addFileToDVDMpegList(task.outputName());
}

void FfmpegThread::runTask(const std::shared_ptr<EncodingTask>& taskPointer) {
    EncodingTask& task = *taskPointer;
    {
        const std::lock_guard guard(m_lock);
        m_current = taskPointer;
    }
    m_duration.store(task.dbDuration());
    if (m_delegate)
        m_delegate->taskStarting(taskPointer);
    try {
        const std::optional<bool> normalize =
            m_delegate ? m_delegate->getIsNormalizer() : std::nullopt;
        // volumeNormalizer is reached only when getIsNormalizer answered true, which takes a
        // delegate, so the pointer needs no second check. An empty answer means the task is
        // converted from its own file.
        const std::optional<QString> normalized =
            normalize.value_or(false) ? m_delegate->volumeNormalizer(task.fullName())
                                      : std::nullopt;
        if (normalized) {
            // The normalized file stands in as the input during the conversion; the task's own
            // path is put back once startEncoding returns.
            const QString ownPath = task.fullName();
            task.setFullName(*normalized);
            task.setIsMusic(true);
            startEncoding(task);
            task.setFullName(ownPath);
        } else {
            startEncoding(task);
        }
    } catch (const std::exception& error) {
        // An exception ends only this task: the notices below are still sent and run() goes on
        // with the next one.
        markFailed(task, QString::fromUtf8(error.what()));
    }
    if (m_delegate) {
        if (task.outputOption()->bIsiTunesSupported)
            m_delegate->sendFileToiTunes(task.outputName());
        m_delegate->addConvertedDuration(task.dbDuration());
        // Sent after the outcome is set, because the receiver reads the outcome and the failure
        // reason from the task.
        m_delegate->taskFinished(taskPointer);
    }
}

void FfmpegThread::run() {
    // Tasks not marked for conversion are passed over with neither an outcome nor a notice.
    for (const auto& taskPointer : m_tasks) {
        if (!taskPointer->bForConvert())
            continue;
        // After a cancel the loop still visits the remaining tasks, so each marked one ends as
        // Skipped. These get taskFinished without a preceding taskStarting.
        if (bCancel()) {
            taskPointer->setOutcome(TaskOutcome::Skipped);
            if (m_delegate)
                m_delegate->taskFinished(taskPointer);
            continue;
        }
        runTask(taskPointer);
    }
    {
        const std::lock_guard guard(m_lock);
        m_current.reset();
    }
    // Set before the end notice is queued, so code run by conversionEnd already finds the run
    // marked as ended.
    m_ended.store(true);
    // The queued call captures the delegate pointer and not this object, so it does not depend on
    // the runner still existing. The delegate itself must live until the notice has been
    // delivered.
    if (FfmpegThreadDelegate* delegate = m_delegate)
        platform::runOnMain([delegate] { delegate->conversionEnd(); });
}
