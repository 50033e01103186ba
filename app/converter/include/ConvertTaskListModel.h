#pragma once
// The converter's task list: the ordered tasks (the order of conversion and output naming) with
// their selection, shown by MyCollectionView through the roles of TaskRowRoles.h. A task's
// change hook brings its updates to the GUI thread as row changes.
//
// While a run is going on the list is locked: rows are neither added nor removed (the runner
// works on a snapshot, and the rows must keep showing it).
#include <QAbstractListModel>
#include <QItemSelectionModel>

#include <memory>
#include <vector>

class EncodingTask;

class ConvertTaskListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using TaskList = std::vector<std::shared_ptr<EncodingTask>>;

    explicit ConvertTaskListModel(QObject* parent = nullptr);
    ~ConvertTaskListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    const TaskList& tasks() const { return m_tasks; }
    std::shared_ptr<EncodingTask> taskAt(int row) const;
    int rowOf(const EncodingTask* task) const;
    bool isEmpty() const { return m_tasks.empty(); }

    // Locked while a run is going on; the mutators below then refuse and answer false.
    void setLocked(bool locked) { m_locked = locked; }
    bool isLocked() const { return m_locked; }
    bool append(std::shared_ptr<EncodingTask> task);
    bool removeSelected();
    bool clear();

    // Selection (the selected task is the first selected row).
    QItemSelectionModel* selectionModel() { return &m_selection; }
    std::vector<int> selectedRows() const;
    std::shared_ptr<EncodingTask> selectedTask() const;
    void selectOnly(int row);
    void selectAll();
    void selectNone();

    // Check marks: which tasks the next run converts.
    void setAllChecked(bool checked);
    void setSelectedChecked(bool checked);
    bool isItemChecked() const;

    // Neighbours in list order; null at the ends or for a task not in the list.
    std::shared_ptr<EncodingTask> previousTask(const EncodingTask* task) const;
    std::shared_ptr<EncodingTask> nextTask(const EncodingTask* task) const;

    // Repaints the row of task (for changes that bypass the change hook).
    void taskChanged(const EncodingTask* task);

signals:
    void countChanged(int count);

private:
    void watch(const std::shared_ptr<EncodingTask>& task);

    TaskList m_tasks;
    QItemSelectionModel m_selection;
    bool m_locked = false;
    // Shared with the tasks' hooks, which may run after this model is gone.
    std::shared_ptr<ConvertTaskListModel*> m_self;
};
