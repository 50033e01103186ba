// The hub's task list operations: adding, removing, track, quality and profile changes.
#include "ConvertController.h"

#include "ConvertTaskListModel.h"
#include "DestinationFolder.h"
#include "DialogService.h"
#include "EncodingTask.h"
#include "InputExtensions.h"
#include "Localization.h"
#include "MainController.h"
#include "OutputNaming.h"
#include "RunControl.h"
#include "TaskIntake.h"
#include "TaskSettings.h"

#include <QFileInfo>

using platform::localized;

namespace {

// Drops directories and keeps the order of the rest. A path that doesn't exist is not a directory,
// so it passes through.
QStringList withoutFolders(const QStringList& paths) {
    QStringList files;
    for (const QString& path : paths) {
        if (!QFileInfo(path).isDir())
            files.append(path);
    }
    return files;
}

void tellRefusedDuringRun() {
    platform::dialogService().showMessage(
        localized(QStringLiteral("alert")),
        localized(QStringLiteral("Files cannot be added or removed while converting.")),
        platform::AlertStyle::Informational);
}

} // namespace

// The panel offers the extensions of the current format view type. A cancelled panel gives an
// empty list and leaves the window as it is.
void ConvertController::AddInputVideo() {
    if (isRunning())
        return;
    platform::FilePanelRequest request;
    request.allowsMultipleSelection = true;
    request.extensions = converter::inputExtensions(m_currentFormatViewType);
    const QStringList chosen = platform::dialogService().runOpenPanel(request);
    if (!chosen.isEmpty()) {
        addFiles(chosen);
        showConvertWindow();
    }
    // Sent after a cancelled panel too, so the buttons are validated again either way.
    emit itemStateChanged();
}

// Filters out folders but not file types, unlike addFilesWithoutFilter. During a run it tells the
// user why nothing was added.
void ConvertController::addFiles(const QStringList& paths) {
    if (isRunning()) {
        tellRefusedDuringRun();
        return;
    }
    m_intake->add(withoutFolders(paths));
}

// Despite its name, this path does filter: folders and files unsupported by the current format
// view type are left out without a message. The drop area and the task list send their drops here.
void ConvertController::addFilesWithoutFilter(const QStringList& paths) {
    if (isRunning())
        return; // drops are ignored during a run
    QStringList accepted;
    for (const QString& path : withoutFolders(paths)) {
        if (converter::isSupportFormat(path, m_currentFormatViewType))
            accepted.append(path);
    }
    m_intake->add(accepted);
}

void ConvertController::addOneFile(const QString& path) {
    addFiles({path});
}

// Returns false only for a refusal during a run; true means the paths were handed on, not that a
// task came of them.
bool ConvertController::openFile(const QStringList& paths) {
    if (isRunning()) {
        tellRefusedDuringRun();
        return false;
    }
    // The destination is reloaded and a vanished folder dropped before the files are added,
    // because the intake reads the folder when it asks for its choice.
    m_destination->getApplicationConfig();
    m_destination->dropVanishedFolder();
    addFiles(paths);
    showConvertWindow();
    return true;
}

// Names are worked out again after the removal, as the remaining tasks are named together.
void ConvertController::DeleteInputVideos() {
    if (isRunning())
        return;
    m_list->removeSelected();
    updateOutputFileName();
}

void ConvertController::ClearAllInputVideos() {
    if (isRunning())
        return;
    // The intake is cleared along with the list, since files pass through it before they become
    // rows.
    m_intake->clear();
    m_list->clear();
}

// The topmost selected task, or null when nothing is selected.
std::shared_ptr<EncodingTask> ConvertController::getSelectEncodingTask() const {
    return m_list->selectedTask();
}

void ConvertController::changeCurrentItemAudioTrack(int row, int index) {
    // taskAt() returns null for a row out of range, so this one test covers a bad row as well.
    const auto task = m_list->taskAt(row);
    if (!task || isRunning())
        return;
    m_list->selectOnly(row);
    converter::changeAudioTrack(*task, index);
}

// Index 1 is the entry that loads a subtitle from a file; other indexes go straight to
// changeSubtitleTrack. Like the other row changes, it selects the row first, because a click in a
// row's pop-up need not have selected it.
void ConvertController::changeCurrentItemSubtitleTrack(int row, int index) {
    const auto task = m_list->taskAt(row);
    if (!task || isRunning())
        return;
    m_list->selectOnly(row);
    converter::SubtitleChoice choice = converter::SubtitleChoice::Applied;
    if (index == 1) {
        platform::FilePanelRequest request;
        request.extensions = {"srt", "ssa", "ass", "sub", "smi", "sami"};
        const QStringList chosen = platform::dialogService().runOpenPanel(request);
        if (chosen.isEmpty()) {
            // Cancelling the panel falls back to entry 0 and does not keep the earlier track.
            converter::changeSubtitleTrack(*task, 0);
            return;
        }
        choice = converter::loadSubtitle(*task, chosen.first());
    } else {
        choice = converter::changeSubtitleTrack(*task, index);
    }
    if (choice == converter::SubtitleChoice::Refused)
        platform::dialogService().showMessage(
            localized(QStringLiteral("alert")),
            localized(QStringLiteral("The subtitle file's path is too long (at most 255 bytes).")));
}

// Changes the clicked row at once, then asks whether the rest should follow. With a single task
// there is nobody else to change, so the question is skipped.
void ConvertController::updateSelectItemQuality(int row, const QString& quality) {
    const auto task = m_list->taskAt(row);
    if (!task || isRunning())
        return;
    m_list->selectOnly(row);
    converter::changeQuality(*task, quality, destinationFolder());
    if (m_list->rowCount() < 2)
        return;
    if (!platform::dialogService().ask(localized(QStringLiteral("Tips")),
                                       localized(QStringLiteral("Apply the changes to all tasks?")),
                                       localized(QStringLiteral("YES")),
                                       localized(QStringLiteral("NO"))))
        return;
    for (const auto& other : m_list->tasks()) {
        // The clicked task already has the new quality from the call above.
        if (other != task)
            converter::changeQuality(*other, quality, destinationFolder());
    }
    updateOutputFileName();
}

void ConvertController::ApplyProfileToAllItems() {
    const auto selected = getSelectEncodingTask();
    // The local shared_ptr keeps the reference task alive while the others are refreshed from it.
    if (selected && !isRunning())
        applyCurrentSettingsToAllTasks(*selected);
}

void ConvertController::applyCurrentSettingsToAllTasks(const EncodingTask& reference) {
    if (m_list->rowCount() < 2)
        return;
    for (const auto& task : m_list->tasks()) {
        // Compared by address, so the reference is not refreshed from itself.
        if (task.get() != &reference)
            converter::refreshATask(*task, reference, destinationFolder());
    }
    updateOutputFileName();
}

// Does nothing during a run, so output names stay fixed while files are being written. That lets
// signal handlers call it without testing first.
void ConvertController::updateOutputFileName() {
    if (!isRunning())
        converter::updateOutputFileNames(m_list->tasks(), destinationFolder());
}

// Brings all tasks in line with the picker's present profile: the quality list, the first quality
// as the chosen one, the image, then the engine settings.
void ConvertController::refreshOutputQualities(const QStringList& qualities,
                                               const QImage& profileImage) {
    if (isRunning())
        return;
    for (const auto& task : m_list->tasks()) {
        task->setArrayQuality(qualities);
        // value(0) gives an empty string for an empty list, where at(0) would be out of range.
        task->setQuality(qualities.value(0));
        task->setProfileImage(profileImage);
        m_engine->setProfile(formatPicker().profile(), formatPicker().option(), *task);
    }
    updateOutputFileName();
}

// Selects the row and changes that one task. Output names are left to the caller, so a loop over
// many rows recalculates them once at the end.
void ConvertController::changeCurrentItemProfile(int row, const QString& iniFile,
                                                 const QString& name, const QString& iconName) {
    const auto task = m_list->taskAt(row);
    if (!task || isRunning())
        return;
    m_list->selectOnly(row);
    converter::changeProfile(*task, iniFile, name, iconName, formatPicker().arrayQualities(),
                             destinationFolder());
}

void ConvertController::chooseOutputProfile(int row, const QString& iniFile, const QString& name,
                                            const QString& iconName) {
    if (isRunning() || !m_list->taskAt(row))
        return;
    // With one task, && stops before the dialog and the profile goes to the given row. With three
    // tasks the user is asked: YES changes rows 0, 1 and 2, NO just the clicked one.
    const bool toAll = m_list->rowCount() > 1 &&
                       platform::dialogService().ask(
                           localized(QStringLiteral("Tips")),
                           localized(QStringLiteral("Apply the changes to all tasks?")),
                           localized(QStringLiteral("YES")), localized(QStringLiteral("NO")));
    if (!toAll) {
        changeCurrentItemProfile(row, iniFile, name, iconName);
    } else {
        // Each task takes the profile with its own source values, audio map and subtitle.
        for (int each = 0; each < m_list->rowCount(); ++each)
            changeCurrentItemProfile(each, iniFile, name, iconName);
    }
    updateOutputFileName();
}

void ConvertController::SelectAll() {
    m_list->selectAll();
}

void ConvertController::SelectNone() {
    m_list->selectNone();
}

// Checks mark the tasks to convert and are separate from the selection, which CheckSelected uses
// merely to pick the rows.
void ConvertController::CheckAll() {
    m_list->setAllChecked(true);
}

void ConvertController::UnCheckAll() {
    m_list->setAllChecked(false);
}

void ConvertController::CheckSelected() {
    m_list->setSelectedChecked(true);
}

void ConvertController::UncheckSelected() {
    m_list->setSelectedChecked(false);
}

void ConvertController::showVideoEditorWindow() {
    if (!m_videoEditorHook)
        return;
    const auto task = getSelectEncodingTask();
    const bool project = task && converter::editButtonEnabled({task->fullName()}, false);
    // The editor still opens when there is no suitable selected task; the empty path tells the
    // hook so.
    m_videoEditorHook(project ? task->fullName() : QString());
}

void ConvertController::updateTaskInfo() {
    const auto task = getSelectEncodingTask();
    // Read again through the intake's worker: the GUI thread never waits for the file.
    if (task && !isRunning() && converter::editButtonEnabled({task->fullName()}, false))
        m_intake->refresh(task);
}
