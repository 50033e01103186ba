#pragma once
// The worker thread of one conversion run: converts the checked tasks one after another,
// keeps the task in progress where the progress callback can find it, carries the pause and
// cancel flags and reports to its delegate.
//
// The run works on a snapshot of the task pointers taken at construction, so the caller's list
// may change during the run without affecting it; tasks added later are not run.
#include "fflib.h"

#include <QDateTime>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class EncodingTask;
class FfmpegThreadDelegate;

class FfmpegThread : public QThread {
public:
    using TaskList = std::vector<std::shared_ptr<EncodingTask>>;

    FfmpegThread(TaskList tasks, ConvertProgressCallback callback, void* callerObj);
    ~FfmpegThread() override;

    void setDelegate(FfmpegThreadDelegate* delegate) { m_delegate = delegate; } // not owned
    FfmpegThreadDelegate* delegate() const { return m_delegate; }

    const TaskList& convertTasks() const { return m_tasks; }
    ConvertProgressCallback callback() const { return m_callback; }
    void* callerObj() const { return m_callerObj; }

    // Pause is obeyed by the progress callback; cancel is checked between tasks (the library's
    // stop flag ends the job in progress).
    bool bPause() const { return m_pause.load(); }
    void setPause(bool value) { m_pause.store(value); }
    bool bCancel() const { return m_cancel.load(); }
    void setCancel(bool value) { m_cancel.store(value); }

    // The task in progress; empty between tasks.
    std::shared_ptr<EncodingTask> encodingTask() const;
    QDateTime timer() const;
    void setTimer(const QDateTime& time);
    double duration() const { return m_duration.load(); }

    // Converts one task on the calling thread.
    void startEncoding(EncodingTask& task);

protected:
    void run() override;

private:
    static int forwardProgress(int unused0, int unused1, int errorFlag, const char* message,
                               void* runner, double secondsDone);

    const TaskList m_tasks;
    const ConvertProgressCallback m_callback;
    void* const m_callerObj;
    FfmpegThreadDelegate* m_delegate = nullptr;

    std::atomic<bool> m_pause{false};
    std::atomic<bool> m_cancel{false};
    std::atomic<double> m_duration{0.0};

    mutable std::mutex m_lock; // guards m_current, m_timer and m_lastError
    std::shared_ptr<EncodingTask> m_current;
    QDateTime m_timer;
    std::string m_lastError;
};
