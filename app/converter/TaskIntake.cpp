/*
 * Turns file paths into task list rows by probing on a thread pool and building the tasks on the
 * GUI thread. add() queues an empty slot per path and starts a job; probeFinished() fills the slot
 * by its id, and deliverReady() drains the queue from the front through deliver(), so rows keep
 * the given order whichever probe ends first. refresh() shares the pool but bypasses the queue, as
 * its task already has a row.
 */
#include "TaskIntake.h"

#include "ConvertTaskListModel.h"
#include "DialogService.h"
#include "EncodingTask.h"
#include "Log.h"
#include "MainController.h"
#include "MainThread.h"
#include "OutputNaming.h"

#include <QThread>

TaskIntake::TaskIntake(MainController& engine, ConvertTaskListModel& list, ChoiceFunction choice,
                       QObject* parent)
    : QObject(parent), m_engine(engine), m_list(list), m_choice(std::move(choice)),
      m_probe(&MainController::probeTaskFile), m_self(std::make_shared<TaskIntake*>(this)) {
    // At least two probes can run at once even where idealThreadCount() reports 1, and a 16-thread
    // machine is held to 8.
    m_pool.setMaxThreadCount(qBound(2, QThread::idealThreadCount(), 8));
}

TaskIntake::~TaskIntake() {
    *m_self = nullptr;
    // Jobs not yet started are dropped and running ones waited for; a result they have already
    // posted finds m_self null or expired and does nothing.
    m_pool.clear();
    m_pool.waitForDone();
}

void TaskIntake::add(const QStringList& paths) {
    for (const QString& path : paths) {
        const quint64 id = m_nextId++;
        m_pending.push_back(Pending{id, std::nullopt});
        std::weak_ptr<TaskIntake*> self = m_self;
        const quint64 generation = m_generation;
        ProbeFunction probe = m_probe;
        m_pool.start([self, generation, id, path, probe] {
            TaskProbe result = probe(path);
            platform::runOnMain([self, generation, id, result = std::move(result)]() mutable {
                if (const auto intake = self.lock(); intake && *intake)
                    (*intake)->probeFinished(generation, id, std::move(result));
            });
        });
    }
}

void TaskIntake::refresh(const std::shared_ptr<EncodingTask>& task) {
    if (!task)
        return;
    std::weak_ptr<TaskIntake*> self = m_self;
    // Held weakly so that a waiting probe does not keep a removed task alive. The job carries no
    // generation, so clear() does not cancel it.
    std::weak_ptr<EncodingTask> weakTask = task;
    ProbeFunction probe = m_probe;
    m_pool.start([self, weakTask, path = task->fullName(), probe] {
        TaskProbe result = probe(path);
        platform::runOnMain([self, weakTask, result = std::move(result)] {
            if (const auto intake = self.lock(); intake && *intake)
                (*intake)->refreshFinished(weakTask, result);
        });
    });
}

void TaskIntake::refreshFinished(const std::weak_ptr<EncodingTask>& weakTask,
                                 const TaskProbe& probe) {
    const auto task = weakTask.lock();
    if (!task || m_list.rowOf(task.get()) < 0 || m_list.isLocked())
        return;
    if (!probe.ok()) {
        if (!probe.alertTitle.isEmpty() || !probe.alertMessage.isEmpty())
            platform::dialogService().runAlert(
                {probe.alertTitle, probe.alertMessage, probe.alertButtons});
        return;
    }
    MainController::updateFileInfo(*task, probe);
    m_list.taskChanged(task.get());
    emit taskRefreshed(task.get());
}

void TaskIntake::clear() {
    ++m_generation;
    m_pending.clear();
    emit idle();
}

void TaskIntake::probeFinished(quint64 generation, quint64 id, TaskProbe probe) {
    if (generation != m_generation)
        return; // cleared meanwhile
    // With ids 0, 1 and 2 queued, a result for 2 is only stored while slot 0 is empty. When 0
    // arrives it alone is delivered, and 1 then releases both 1 and 2.
    for (Pending& pending : m_pending) {
        if (pending.id == id) {
            pending.probe = std::move(probe);
            break;
        }
    }
    deliverReady();
}

void TaskIntake::deliverReady() {
    // An alert of stage 2 runs a nested event loop; results arriving meanwhile are delivered by
    // the loop already running here, after the alert, in order.
    if (m_delivering)
        return;
    m_delivering = true;
    while (!m_pending.empty() && m_pending.front().probe) {
        const quint64 generation = m_generation;
        const TaskProbe probe = std::move(*m_pending.front().probe);
        // Taken out of the queue before delivery, because an alert inside deliver() can let
        // clear() empty the deque.
        m_pending.pop_front();
        deliver(probe);
        if (generation != m_generation)
            break; // cleared while an alert was up
    }
    m_delivering = false;
    if (m_pending.empty())
        emit idle();
}

void TaskIntake::deliver(const TaskProbe& probe) {
    if (m_list.isLocked()) {
        platform::logInfo("A file given before the run started was not added: " +
                          probe.path.toStdString());
        emit fileRefused(probe.path);
        return;
    }
    const Choice choice = m_choice();
    auto task = std::make_shared<EncodingTask>();
    if (!choice.profile || !choice.option ||
        m_engine.createConvertTask(*task, probe, *choice.profile, *choice.option, choice.folder) !=
            0) {
        emit fileRefused(probe.path);
        return;
    }
    // append() tests the lock again, since an alert during createConvertTask() may have let a run
    // start.
    if (!m_list.append(task)) {
        emit fileRefused(probe.path);
        return;
    }
    converter::updateOutputFileNames(m_list.tasks(), choice.folder);
    emit taskAdded(m_list.rowCount() - 1);
}
