#include "FfmpegThread.h"

#include "Conversion.h"
#include "EncodingTask.h"
#include "FfmpegThreadDelegate.h"
#include "MainThread.h"

#include <exception>

namespace {

void markCancelled(EncodingTask& task) {
    task.setIsRunning(false);
    task.setIsCompleted(false);
    task.setHasFailed(true);
    task.setStatus("Cancelled");
}

void markFailed(EncodingTask& task, const QString& reason) {
    task.setStatus("Error: " + reason);
    task.setHasFailed(true);
    task.setIsCompleted(false);
    task.setIsRunning(false);
}

} // namespace

FfmpegThread::FfmpegThread(TaskList tasks, ConvertProgressCallback callback, void* callerObj)
    : m_tasks(std::move(tasks)), m_callback(callback), m_callerObj(callerObj) {}

FfmpegThread::~FfmpegThread() {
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
    auto* self = static_cast<FfmpegThread*>(runner);
    if (errorFlag && message) {
        const std::lock_guard guard(self->m_lock);
        self->m_lastError = message;
    }
    const int answer = self->m_callback ? self->m_callback(unused0, unused1, errorFlag, message,
                                                           self->m_callerObj, secondsDone)
                                        : 0;
    // A job that started just as the run was cancelled, after the library's stop had passed,
    // is stopped here at its first report.
    return self->bCancel() ? 1 : answer;
}

void FfmpegThread::startEncoding(EncodingTask& task) {
    task.setIsRunning(true);
    task.setHasFailed(false);
    task.setIsCompleted(false);
    task.setStatus("Starting...");
    task.setProgression(0);
    setTimer(QDateTime::currentDateTime());
    {
        const std::lock_guard guard(m_lock);
        m_lastError.clear();
    }

    const int result = Conversion::convertTask(task, &FfmpegThread::forwardProgress, this);

    // The callback may already have marked the task failed or cancelled; that state stays.
    if (!task.hasFailed()) {
        if (result == 1 || bCancel()) {
            markCancelled(task);
        } else if (result != 0) {
            std::string reason;
            {
                const std::lock_guard guard(m_lock);
                reason = m_lastError;
            }
            markFailed(task, QString::fromStdString(reason.empty() ? "conversion failed" : reason));
        } else {
            task.setProgression(100);
            task.setStatus("Completed");
            task.setIsCompleted(true);
            task.setIsRunning(false);
        }
    } else {
        task.setIsRunning(false);
    }

    if (QString::fromUtf8(task.outputOption()->BurnType) == "DVD" && m_delegate)
        m_delegate->addFileToDVDMpegList(task.outputName());
}

void FfmpegThread::run() {
    for (const auto& taskPointer : m_tasks) {
        if (bCancel())
            break;
        EncodingTask& task = *taskPointer;
        if (!task.bForConvert())
            continue;
        {
            const std::lock_guard guard(m_lock);
            m_current = taskPointer;
        }
        m_duration.store(task.dbDuration());
        try {
            const std::optional<bool> normalize =
                m_delegate ? m_delegate->getIsNormalizer() : std::nullopt;
            const std::optional<QString> normalized =
                normalize.value_or(false) ? m_delegate->volumeNormalizer(task.fullName())
                                          : std::nullopt;
            if (normalized) {
                const QString ownPath = task.fullName();
                task.setFullName(*normalized);
                task.setIsMusic(true);
                startEncoding(task);
                task.setFullName(ownPath);
            } else {
                startEncoding(task);
            }
        } catch (const std::exception& error) {
            markFailed(task, QString::fromUtf8(error.what()));
        }
        if (m_delegate) {
            if (task.outputOption()->bIsiTunesSupported)
                m_delegate->sendFileToiTunes(task.outputName());
            m_delegate->addConvertedDuration(task.dbDuration());
        }
    }
    {
        const std::lock_guard guard(m_lock);
        m_current.reset();
    }
    if (FfmpegThreadDelegate* delegate = m_delegate)
        platform::runOnMain([delegate] { delegate->conversionEnd(); });
}
