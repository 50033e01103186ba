#pragma once
// The worker thread of one conversion run: converts the checked tasks one after another,
// keeps the task in progress where the progress callback can find it, carries the pause and
// cancel flags and reports to its delegate.
//
// The run works on a snapshot of the task pointers taken at construction, so the caller's list
// may change during the run without affecting it; tasks added later are not run.
//
// Each task ends with an outcome taken from the job's result: Completed (0), Stopped (1),
// Failed with ffmpeg's text (-1, or an exception).
// A checked task not started because the run was cancelled becomes Skipped.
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
    // Waits for the run to end: destroy it only once isFinished(), or from a thread the run
    // never waits for.
    ~FfmpegThread() override;

    // Not owned; set before start. It must outlive the run's conversionEnd.
    void setDelegate(FfmpegThreadDelegate* delegate) { m_delegate = delegate; }
    FfmpegThreadDelegate* delegate() const { return m_delegate; }

    const TaskList& convertTasks() const { return m_tasks; }
    ConvertProgressCallback callback() const { return m_callback; }
    void* callerObj() const { return m_callerObj; }

    // Pause is obeyed by the progress callback. Cancel stops only this run: the job in progress
    // is stopped at its next report (the run answers non-zero for the callback) and no further
    // task starts.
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

    // True once the run's work is over, set just before conversionEnd is queued (so its handler
    // already sees it); the thread then only returns, so waiting for it needs no other thread.
    bool hasEnded() const { return m_ended.load(); }

protected:
    void run() override;

private:
    static int forwardProgress(int unused0, int unused1, int errorFlag, const char* message,
                               void* runner, double secondsDone);
    void runTask(const std::shared_ptr<EncodingTask>& task);

    const TaskList m_tasks;
    const ConvertProgressCallback m_callback;
    void* const m_callerObj;
    FfmpegThreadDelegate* m_delegate = nullptr;

    std::atomic<bool> m_pause{false};
    std::atomic<bool> m_cancel{false};
    std::atomic<double> m_duration{0.0};
    std::atomic<bool> m_ended{false};

    mutable std::mutex m_lock; // guards m_current, m_timer and m_lastError
    std::shared_ptr<EncodingTask> m_current;
    QDateTime m_timer;
    std::string m_lastError;
};
