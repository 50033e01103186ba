#pragma once
// Files into the task list in two stages. Stage 1 (probe, blocked-format test, track lists,
// subtitle extraction, thumbnail: MainController::probeTaskFile) runs on a thread pool, never on
// the GUI thread. Stage 2 runs on the GUI thread in the order the files were given: it fills a
// task from the probe with the format picker's profile of that moment, names it uniquely and
// appends it, or shows the probe's alert. Alerts come one at a time; results that arrive while
// one is up wait their turn. clear() drops every result still pending.
#include "TaskProbe.h"

#include <QObject>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class ConvertTaskListModel;
class EncodingTask;
class MainController;
class Profile;
struct ConversionOption;

class TaskIntake : public QObject {
    Q_OBJECT
public:
    using ProbeFunction = std::function<TaskProbe(const QString& path)>;
    struct Choice {
        const Profile* profile = nullptr;
        const ConversionOption* option = nullptr;
        QString folder;
    };
    using ChoiceFunction = std::function<Choice()>;

    TaskIntake(MainController& engine, ConvertTaskListModel& list, ChoiceFunction choice,
               QObject* parent = nullptr);
    ~TaskIntake() override;

    // Stage 1 of each path starts now; the rows follow in this order.
    void add(const QStringList& paths);
    // Drops every pending result; files still being probed are discarded when they finish.
    void clear();
    // Reads the file of a listed task again (a timeline project saved anew): the probe on the
    // pool, then on the GUI thread the task takes the new information (duration, picture size,
    // thumbnail). A task removed meanwhile, or a list locked by a run, is left alone; a file that
    // no longer probes is told to the user and the task keeps what it had.
    void refresh(const std::shared_ptr<EncodingTask>& task);
    // Files given and not appended or refused yet.
    int pendingCount() const { return int(m_pending.size()); }

    // For tests and the benchmark: the stage-1 function (default MainController::probeTaskFile).
    void setProbeFunction(ProbeFunction probe) { m_probe = std::move(probe); }
    QThreadPool& pool() { return m_pool; }

signals:
    // A file became a row (row index) or was refused; idle when nothing is pending any more.
    void taskAdded(int row);
    // A refreshed task took its file's new information.
    void taskRefreshed(EncodingTask* task);
    void fileRefused(const QString& path);
    void idle();

private:
    struct Pending {
        quint64 id = 0;
        std::optional<TaskProbe> probe;
    };
    void probeFinished(quint64 generation, quint64 id, TaskProbe probe);
    void deliverReady();
    void deliver(const TaskProbe& probe);
    void refreshFinished(const std::weak_ptr<EncodingTask>& task, const TaskProbe& probe);

    MainController& m_engine;
    ConvertTaskListModel& m_list;
    ChoiceFunction m_choice;
    ProbeFunction m_probe;
    QThreadPool m_pool;
    std::deque<Pending> m_pending;
    quint64 m_nextId = 0;
    quint64 m_generation = 0;
    bool m_delivering = false;
    // Shared with the pool's jobs, which may finish after this object is gone.
    std::shared_ptr<TaskIntake*> m_self;
};
