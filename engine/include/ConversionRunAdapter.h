#pragma once
// The one bridge from a conversion run to the GUI. A window starts, pauses, resumes and stops a
// run here and listens to the signals; it implements no C callback and no runner delegate.
//
// The adapter's run side is the run's FfmpegThreadDelegate and its progress callback. Percentages
// come from the seconds done and the task's duration (a zero duration gives 0). Pause blocks the
// job in its progress call (the encoder is held still) until resume or stop; stop answers the
// job's next call with "stop", so the job in progress ends with a finalized file and no further
// task starts. Only this run is affected: the library-wide stop is never used.
//
// Threads: create, use and destroy the adapter on the GUI thread. Every signal is emitted on
// the GUI thread, in the order the run produced it; runEnded is the last signal of a run. No
// call waits for the runner: the run's side (its delegate and callback target) outlives an
// adapter destroyed mid-run until the run has ended.
#include "FfmpegThread.h"
#include "TaskOutcome.h"

#include <QObject>
#include <QString>

#include <memory>

class EncodingTask;
class MainController;

class FfmpegThreadDelegate;

class ConversionRunAdapter : public QObject {
    Q_OBJECT
public:
    explicit ConversionRunAdapter(MainController& engine, QObject* parent = nullptr);
    // Stops its own run (if any) without waiting for it; nothing is emitted after.
    ~ConversionRunAdapter() override;

    // Starts a run over a snapshot of tasks (only checked ones are converted). False, and
    // nothing started, while this adapter's run is active or the engine runs another.
    bool start(const FfmpegThread::TaskList& tasks);
    // True from a successful start until runEnded has been emitted.
    bool isActive() const { return m_active; }

    void pause();
    void resume();
    bool isPaused() const;
    // This run only; a paused run is unpaused first. The run still ends with runEnded(true).
    void stop();

    // Optional: receives the media-library, DVD, normalizer and converted-duration calls of
    // the run (FfmpegThreadDelegate). They are made ON THE RUNNER THREAD; the forward must not
    // wait for the GUI thread. Not owned; set it before start. It must stay valid until the
    // run has ended, also when the adapter is destroyed mid-run (MainController::isEncoding).
    void setForwardDelegate(FfmpegThreadDelegate* forward);

    // 100 * min(secondsDone, total) / total, truncated; 0 when total is not above 0.
    static int percentOf(double secondsDone, double total);

signals:
    // Per progress report of the task in progress: the output time reached and the task's
    // percentage (also stored as the task's progression).
    void progress(std::shared_ptr<EncodingTask> task, double secondsDone, int percent);
    // The whole run's percentage over the durations of its checked tasks (0 when they sum to 0).
    void batchProgress(int percent);
    void taskStarted(std::shared_ptr<EncodingTask> task);
    // Once per checked task: Completed, Failed (reason = ffmpeg's text), Stopped, or Skipped
    // (not started because the run was stopped).
    void taskEnded(std::shared_ptr<EncodingTask> task, TaskOutcome outcome, QString reason);
    // ffmpeg's own text, once per failed job, right after its taskEnded.
    void errorMessage(QString text);
    void runEnded(bool stopped);

private:
    class Run;
    void endRun(bool stopped);

    MainController& m_engine;
    const std::shared_ptr<Run> m_run;
    bool m_active = false;
};
