/*
 * Holds the converter's tasks as a flat list and serves their fields to the view by role, together
 * with the selection model the view shares. Tasks may change on other threads: a hook on each one
 * passes the change to the GUI thread, where taskChanged() finds the row and emits dataChanged.
 * While m_locked is set, tasks can be neither added nor removed, though selection and check marks
 * still work. The tasks are shared, so a hook is taken off whenever its task leaves the list.
 */
#include "ConvertTaskListModel.h"

#include "EncodingTask.h"
#include "KNXCommonMethods.h"
#include "MainThread.h"
#include "tasklist/TaskRowRoles.h"

#include <QFileInfo>

#include <algorithm>

using namespace tasklist;

namespace {

// Falls back to the file extension when there is no resolution to show.
QString inputInfo(const EncodingTask& task) {
    const QString resolution = task.sInResolution();
    return resolution.isEmpty() ? task.sInExtension() : resolution;
}

// A final outcome wins over the running status text. A failure with the reason "disk full" reads
// "Error: disk full".
QString statusText(const EncodingTask& task) {
    switch (task.outcome()) {
    case TaskOutcome::Completed:
        return QStringLiteral("Completed");
    case TaskOutcome::Failed:
        return QStringLiteral("Error: ") + task.failureReason();
    case TaskOutcome::Stopped:
        return QStringLiteral("Cancelled");
    // Skipped and None have no text of their own and fall through to the task's status.
    case TaskOutcome::Skipped:
    case TaskOutcome::None:
        break;
    }
    return task.status();
}

} // namespace

// m_self is a shared cell holding this model's address. Hooks keep a weak reference to it, so a
// late update can tell that the model is gone.
ConvertTaskListModel::ConvertTaskListModel(QObject* parent)
    : QAbstractListModel(parent), m_selection(this),
      m_self(std::make_shared<ConvertTaskListModel*>(this)) {}

ConvertTaskListModel::~ConvertTaskListModel() {
    *m_self = nullptr;
    // Others may still share these tasks, so they must not keep a hook made for this model.
    for (const auto& task : m_tasks)
        task->setChangeHook(nullptr);
}

// Qt asks for the children of a row by passing a valid parent; a flat list must answer 0.
int ConvertTaskListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_tasks.size());
}

// The invalid index stands for the empty space around the rows. Drops are accepted there and not
// on a row.
Qt::ItemFlags ConvertTaskListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsDropEnabled;
}

QVariant ConvertTaskListModel::data(const QModelIndex& index, int role) const {
    // A view may still ask for a row that has gone, so the index is checked before the vector is
    // read.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const EncodingTask& task = *m_tasks[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return task.name();
    case Qt::ToolTipRole:
        return task.fullName();
    case ThumbnailRole:
        return task.thumbnail();
    case DurationRole:
        return KNXCommonMethods::secondsToNSString(task.dbDuration(), false).trimmed();
    case SizeRole:
        return task.size();
    case InputInfoRole:
        return inputInfo(task);
    case OutNameRole:
        return task.outName();
    case OutFormatRole:
        return task.formatName();
    case OutResolutionRole:
        return task.sOutResolution();
    case OutSizeRole:
        return task.sOutSize();
    case AudioTracksRole:
        return task.arrayAudioTracks();
    case AudioTrackRole:
        return task.audioTrackName();
    case SubtitleTracksRole:
        return task.arraySubtitleTracksForShow();
    case SubtitleTrackRole:
        return task.subtitleTrackName();
    case QualitiesRole:
        return task.arrayQuality();
    case QualityRole:
        return task.quality();
    case ProfileRole:
        return task.profile();
    case ProfileImageRole:
        return task.profileImage();
    case StatusRole:
        return statusText(task);
    case ProgressRole:
        return task.progression();
    case RunningRole:
        return task.isRunning();
    case PausedRole:
        // Paused is recognised by the status text, so a task that sets another word for it would
        // no longer show as paused.
        return task.isRunning() && task.status() == QLatin1String("Pause");
    case CheckedRole:
        return task.bForConvert();
    case FailedRole:
        return task.hasFailed();
    default:
        return {};
    }
}

// Adds names for three roles to Qt's own; the other roles are reached by number.
QHash<int, QByteArray> ConvertTaskListModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(NameRole, "name");
    names.insert(StatusRole, "status");
    names.insert(ProgressRole, "progress");
    return names;
}

// Returns null for a row out of range. nextTask() and the hub rely on that instead of checking
// bounds themselves.
std::shared_ptr<EncodingTask> ConvertTaskListModel::taskAt(int row) const {
    return row >= 0 && row < rowCount() ? m_tasks[size_t(row)] : nullptr;
}

// Compares addresses without reading the task, so a pointer to a task already destroyed is
// harmless and gives -1.
int ConvertTaskListModel::rowOf(const EncodingTask* task) const {
    const auto found = std::find_if(m_tasks.begin(), m_tasks.end(),
                                    [task](const auto& held) { return held.get() == task; });
    return found == m_tasks.end() ? -1 : int(found - m_tasks.begin());
}

void ConvertTaskListModel::watch(const std::shared_ptr<EncodingTask>& task) {
    // The hook runs on whichever thread changed the task; the row update happens on the GUI
    // thread, and only while this model still lives.
    std::weak_ptr<ConvertTaskListModel*> self = m_self;
    task->setChangeHook([self](const EncodingTask& changed) {
        // Just the address travels to the GUI thread. The task may have left the list by then, in
        // which case rowOf() finds no row and nothing is emitted.
        const EncodingTask* address = &changed;
        platform::runOnMain([self, address] {
            if (const auto model = self.lock(); model && *model)
                (*model)->taskChanged(address);
        });
    });
}

bool ConvertTaskListModel::append(std::shared_ptr<EncodingTask> task) {
    if (m_locked || !task)
        return false;
    // First and last are the same new row: with 3 tasks, row 3 is inserted. Qt needs the begin
    // call before the vector changes and the end call after it.
    beginInsertRows({}, rowCount(), rowCount());
    // Must come before the push_back, which moves the pointer out of task.
    watch(task);
    m_tasks.push_back(std::move(task));
    endInsertRows();
    emit countChanged(rowCount());
    return true;
}

// Returns false only when the list is locked; an empty selection still returns true but sends no
// countChanged.
bool ConvertTaskListModel::removeSelected() {
    if (m_locked)
        return false;
    std::vector<int> rows = selectedRows();
    // Highest row first, so that an erase does not shift the rows still to go. With rows 1 and 3
    // selected, 3 goes first and 1 still names the same task.
    std::sort(rows.rbegin(), rows.rend());
    for (const int row : rows) {
        beginRemoveRows({}, row, row);
        m_tasks[size_t(row)]->setChangeHook(nullptr);
        m_tasks.erase(m_tasks.begin() + row);
        endRemoveRows();
    }
    if (!rows.empty())
        emit countChanged(rowCount());
    return true;
}

bool ConvertTaskListModel::clear() {
    if (m_locked)
        return false;
    // The reset also makes the selection model drop its selection, so no stale rows are left
    // selected.
    beginResetModel();
    for (const auto& task : m_tasks)
        task->setChangeHook(nullptr);
    m_tasks.clear();
    endResetModel();
    emit countChanged(0);
    return true;
}

std::vector<int> ConvertTaskListModel::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_selection.selectedRows())
        rows.push_back(index.row());
    // The selection model gives rows in no dependable order. Sorting them makes selectedTask()
    // return the topmost one.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::shared_ptr<EncodingTask> ConvertTaskListModel::selectedTask() const {
    const std::vector<int> rows = selectedRows();
    return rows.empty() ? nullptr : taskAt(rows.front());
}

void ConvertTaskListModel::selectOnly(int row) {
    if (row < 0 || row >= rowCount())
        return;
    m_selection.setCurrentIndex(index(row), QItemSelectionModel::ClearAndSelect);
}

void ConvertTaskListModel::selectAll() {
    // With no rows, index(0) and index(-1) would both be invalid and could not form a range.
    if (isEmpty())
        return;
    m_selection.select(QItemSelection(index(0), index(rowCount() - 1)),
                       QItemSelectionModel::ClearAndSelect);
}

void ConvertTaskListModel::selectNone() {
    m_selection.clearSelection();
}

void ConvertTaskListModel::setAllChecked(bool checked) {
    for (const auto& task : m_tasks)
        task->setBForConvert(checked);
}

void ConvertTaskListModel::setSelectedChecked(bool checked) {
    for (const int row : selectedRows())
        m_tasks[size_t(row)]->setBForConvert(checked);
}

bool ConvertTaskListModel::isItemChecked() const {
    return std::any_of(m_tasks.begin(), m_tasks.end(),
                       [](const auto& task) { return task->bForConvert(); });
}

// Null for the first row and for an unknown task, whose row is -1.
std::shared_ptr<EncodingTask> ConvertTaskListModel::previousTask(const EncodingTask* task) const {
    const int row = rowOf(task);
    return row > 0 ? taskAt(row - 1) : nullptr;
}

std::shared_ptr<EncodingTask> ConvertTaskListModel::nextTask(const EncodingTask* task) const {
    const int row = rowOf(task);
    // Without the test, an unknown task at -1 would yield row 0 as its successor. After the last
    // row, taskAt() returns null.
    return row >= 0 ? taskAt(row + 1) : nullptr;
}

void ConvertTaskListModel::taskChanged(const EncodingTask* task) {
    const int row = rowOf(task);
    if (row >= 0)
        emit dataChanged(index(row), index(row));
}
