/*
 * Turns plain request structures into modal Qt dialogs and the user's choice into a simple result.
 * Both file panels run their dialog through prepare() before setting their own modes, so title,
 * labels, starting directory and name filter work alike for opening and saving. The calls block
 * until the dialog closes, and the parent pointer is the state they share. Cancelling a panel is
 * an ordinary result: an empty list, an empty string or no value.
 */
#include "QtDialogService.h"

#include "Localization.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

QMessageBox::Icon iconFor(AlertStyle style) {
    switch (style) {
    case AlertStyle::Informational:
        return QMessageBox::Information;
    case AlertStyle::Critical:
        return QMessageBox::Critical;
    // Leaves the switch so that warnings share the final return with values outside the
    // enumeration.
    case AlertStyle::Warning:
        break;
    }
    return QMessageBox::Warning;
}

// Extensions come without their dot: "mp4" and "mov" give "*.mp4 *.mov". An empty list gives an
// empty string, which prepare() takes as no filter at all.
QString nameFilterFor(const QStringList& extensions) {
    if (extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return patterns.join(QLatin1Char(' '));
}

void prepare(QFileDialog& dialog, const FilePanelRequest& request) {
    dialog.setWindowTitle(request.title);
    if (!request.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.message.isEmpty())
        dialog.setLabelText(QFileDialog::LookIn, request.message);
    if (!request.directory.isEmpty())
        dialog.setDirectory(request.directory);
    const QString filter = nameFilterFor(request.extensions);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    dialog.setOption(QFileDialog::ReadOnly, !request.canCreateDirectories);
}

} // namespace

int QtDialogService::runAlert(const AlertRequest& request) {
    QMessageBox box(iconFor(request.style), request.title, request.message, QMessageBox::NoButton,
                    m_parent);
    const QStringList buttons =
        request.buttons.isEmpty() ? QStringList{localized(QStringLiteral("OK"))} : request.buttons;
    QList<QAbstractButton*> added;
    for (int i = 0; i < buttons.size(); ++i) {
        const auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        added << box.addButton(buttons[i], role);
    }
    // addButton() with a text and a role creates push buttons, so the cast holds; the list has at
    // least the OK button, so front() is valid.
    box.setDefaultButton(qobject_cast<QPushButton*>(added.front()));
    box.exec();
    // The index follows request.buttons, however the platform arranges the buttons on screen; it
    // is -1 if none of them was clicked.
    return static_cast<int>(added.indexOf(box.clickedButton()));
}

QStringList QtDialogService::runOpenPanel(const FilePanelRequest& request) {
    QFileDialog dialog(m_parent);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A request that allows both files and directories gets the file modes below.
    if (request.canChooseDirectories && !request.canChooseFiles) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                           : QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtDialogService::runSavePanel(const FilePanelRequest& request) {
    QFileDialog dialog(m_parent);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.defaultName.isEmpty())
        dialog.selectFile(request.defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

std::optional<QColor> QtDialogService::runColorPanel(const ColorRequest& request) {
    const QColor chosen = QColorDialog::getColor(request.initial, m_parent, request.title);
    // QColorDialog reports a cancelled dialog as an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

} // namespace platform
