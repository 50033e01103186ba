/*
 * Runs the options dialog for one encoding task and turns its exit code into actions. The selected
 * task's option record goes into the dialog; on OK, Save or Save As the edited record goes back
 * through applyToTask, which updates the task before announcing the change. Save and Save As also
 * pass the record to the profile-saving functions, and the name check serves the name dialog
 * through the delegate link. Any other exit code leaves the task as it was.
 */
#include "OptionsConcern.h"

#include "EncodingTask.h"
#include "NSOptionsWindow.h"
#include "OutputTexts.h"
#include "ProfileNameCheck.h"
#include "ProfileSaving.h"

#include <QWidget>

#include <cstring>

namespace {

// The dialog's origin: the window's origin plus half the difference of the sizes.
void centreOver(QWidget& dialog, const QWidget* over) {
    // Without a window there is nothing to centre on, so the dialog keeps its default place. A
    // window at x 100, 800 wide, puts a 400 wide dialog at 100 + 200 = 300.
    if (!over)
        return;
    dialog.adjustSize();
    const QRect window = over->frameGeometry();
    dialog.move(window.x() + (window.width() - dialog.width()) / 2,
                window.y() + (window.height() - dialog.height()) / 2);
}

// Counts UTF-8 bytes, not characters, and keeps one byte for the terminator: a 256-byte array
// takes up to 255 bytes. A longer text returns false with the destination untouched. The + 1
// copies the terminating zero that QByteArray keeps after its data.
template <size_t N> bool copyText(char (&destination)[N], const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() >= static_cast<qsizetype>(N))
        return false;
    std::memcpy(destination, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
    return true;
}

} // namespace

OptionsConcern::OptionsConcern(QObject* parent) : QObject(parent) {}

OptionsConcern::~OptionsConcern() = default;

void OptionsConcern::OptionsSettings(EncodingTask* selected, QWidget* over) {
    if (!selected)
        return;
    // A fresh dialog per run; it is gone when the run ends.
    NSOptionsWindow dialog(over);
    m_optionsWindow = &dialog;
    centreOver(dialog, over);
    dialog.InitOptionsWnd(*selected->outputOption());
    dialog.raise();
    int result = dialog.exec();
    while (result == NSOptionsWindow::kDelete) // deletes nothing; the dialog stays
        result = dialog.exec();

    if (result == NSOptionsWindow::kSaveAs) {
        ConversionOption record = dialog.option();
        // Taken before copyText overwrites QualityName, since saving needs the name the settings
        // came from.
        const QString sourceQuality = QString::fromUtf8(record.QualityName);
        SaveAsProfileWindow names(over);
        m_saveAsWindow = &names;
        names.setProfileDelegate(this);
        names.setProfileName(QString::fromUtf8(record.QualityName));
        // A cancelled dialog or a name that does not fit skips the save and leaves the record
        // unchanged; the options still reach the task below.
        if (names.exec() == SaveAsProfileWindow::kOK &&
            copyText(record.QualityName, names.customProfileName())) {
            record.bIsCustomPreset = 1;
            saveAsProfile(record, sourceQuality);
        }
        m_saveAsWindow = nullptr;
        applyToTask(*selected, record);
    } else if (result == NSOptionsWindow::kSave) {
        saveProfile(dialog.option());
        applyToTask(*selected, dialog.option());
    } else if (result == NSOptionsWindow::kOK) {
        applyToTask(*selected, dialog.option());
    }
    // The dialogs live on the stack, so both member pointers are cleared before the objects they
    // point to go away.
    m_optionsWindow = nullptr;
}

void OptionsConcern::applyToTask(EncodingTask& task, const ConversionOption& record) {
    task.setOutputOption(&record);
    outputtexts::refresh(task);
    emit taskOptionsChanged(&task);
}

bool OptionsConcern::saveAsProfile(ConversionOption& record, const QString& sourceQuality) {
    if (!options::saveRecordAsProfile(record, sourceQuality))
        return false;
    emit customProfileSaved();
    return true;
}

bool OptionsConcern::saveProfile(const ConversionOption& record) {
    return options::saveRecordToProfile(record);
}

bool OptionsConcern::existsProfileWithName(const QString& name) {
    return options::customProfileNameExists(name);
}
