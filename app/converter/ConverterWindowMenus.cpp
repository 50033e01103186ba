// The converter window's menus: the list's context menu, the rows' pop-ups and the choice of a
// task's output profile (the rows' profile menu and the output-format sheet).
#include "ConverterWindow.h"

#include "ConvertController.h"
#include "ConvertTaskListModel.h"
#include "EncodingTask.h"
#include "FormatSheet.h"
#include "Localization.h"
#include "ProfilePopupButton.h"
#include "shell/ItemEnabling.h"
#include "tasklist/TaskRowRoles.h"
#include "ui_ConverterWindow.h"

#include <QMenu>

using platform::localized;

// One table drives the whole menu: a row pairs a localization key with a tag and a hub member
// function, so a new entry needs only a new row. The tag goes into the action's data, where an
// item can be recognised without comparing translated text.
void ConverterWindow::buildContextMenu() {
    m_contextMenu = new QMenu(m_widget.get());
    struct Item {
        const char* key;
        int tag;
        void (ConvertController::*action)();
    };
    const Item items[] = {
        {"RightMenuConvertNow", ItemTagConvert, &ConvertController::StartConvert},
        {"RightMenuAddFiles", ItemTagAddFiles, &ConvertController::AddInputVideo},
        {"RightMenuRemove", ItemTagRemoveSelected, &ConvertController::DeleteInputVideos},
        {"RightMenuClearAll", ItemTagClearAll, &ConvertController::ClearAllInputVideos},
        {"RightMenuApplyToAll", 207, &ConvertController::ApplyProfileToAllItems},
        {"RightMenuSelectAll", ItemTagSelectAll, &ConvertController::SelectAll},
        {"RightMenuSelectNone", ItemTagSelectNone, &ConvertController::SelectNone},
        {"RightMenuOpenDestination", ItemTagOpenDestination, &ConvertController::OpenDestination},
        {"RightMenuMediaInfo", ItemTagMediaInfo, &ConvertController::ShowMediaProperty},
    };
    for (const Item& item : items) {
        QAction* action = m_contextMenu->addAction(localized(QString::fromLatin1(item.key)));
        action->setData(item.tag);
        // The signal's checked argument is dropped because the hub functions take none. The hub is
        // the receiver, so the connection ends with it.
        connect(action, &QAction::triggered, &m_hub, item.action);
    }
}

// Both ways to pick a profile end in applyChosenProfile, which finds its task through
// m_profileTarget. The pop-up button stays hidden and only lends its menu to the rows. The sheet
// object belongs to this class, while the dialog inside it is a child of the window.
void ConverterWindow::buildProfileChoice() {
    m_rowProfilePopup = new ProfilePopupButton(m_widget.get());
    m_rowProfilePopup->setObjectName(QStringLiteral("rowProfilePopup"));
    m_rowProfilePopup->hide();
    // Queued: the choice may ask the apply-to-all question, which should not run inside the
    // menu's own mouse handling.
    connect(m_rowProfilePopup, &ProfilePopupButton::profileChosen, this,
            &ConverterWindow::applyChosenProfile, Qt::QueuedConnection);
    m_formatSheet = std::make_unique<FormatSheet>(m_widget.get());
    connect(m_formatSheet.get(), &FormatSheet::profileAccepted, this,
            &ConverterWindow::applyChosenProfile);
}

// The search is recursive, so it also reaches the hidden row pop-up and the pop-up inside the
// format sheet, whose dialog is a child of the window. Setting the flag keeps showRowProfileMenu
// from building the same menu again.
void ConverterWindow::rebuildProfilePopups() {
    for (ProfilePopupButton* popup : m_widget->findChildren<ProfilePopupButton*>())
        popup->initPopupMenu();
    m_rowProfileMenuBuilt = true;
}

// The row is looked up again from the weak target. If the menu was opened on row 2 and row 0 has
// been removed since, rowOf gives 1 and the profile goes to row 1.
void ConverterWindow::applyChosenProfile(const KNXProfileMenuRepresentedObj& chosen) {
    // The task's row now, which may have moved since the menu opened; gone: nothing.
    const auto task = m_profileTarget.lock();
    const int row = task ? m_hub.taskList().rowOf(task.get()) : -1;
    if (row >= 0)
        m_hub.chooseOutputProfile(row, chosen.m_nsstrCommand, chosen.m_nsstrName,
                                  chosen.m_nsstrImage);
}

// The target is stored before the menu opens because popup() returns at once and the choice
// arrives later by signal. The menu is built on first use, unless rebuildProfilePopups has already
// done it.
void ConverterWindow::showRowProfileMenu(int row, QPoint globalPos) {
    m_hub.taskList().selectOnly(row);
    m_profileTarget = m_hub.taskList().taskAt(row);
    if (!m_rowProfileMenuBuilt) {
        m_rowProfileMenuBuilt = true;
        m_rowProfilePopup->initPopupMenu();
    }
    if (!m_rowProfilePopup->popupMenu()->isEmpty())
        m_rowProfilePopup->popupMenu()->popup(globalPos);
}

void ConverterWindow::showFormatSheet(int row) {
    // An open sheet is left alone, since a second call would replace m_profileTarget and its OK
    // would then apply to another task.
    if (m_hub.isRunning() || !m_hub.taskList().taskAt(row) || m_formatSheet->isOpen())
        return;
    m_hub.taskList().selectOnly(row);
    m_profileTarget = m_hub.taskList().taskAt(row);
    m_formatSheet->begin();
}

// Handles a click on a part of a row. Audio, subtitle and quality menus are run and answered here,
// while the two profile parts only open something and finish in applyChosenProfile. During a run
// only the pause button reacts.
void ConverterWindow::showRowPopup(int row, tasklist::RowPart part, QPoint globalPos) {
    if (m_hub.isRunning() && part != tasklist::RowPart::PauseButton)
        return;
    const QModelIndex index = m_hub.taskList().index(row);
    switch (part) {
    case tasklist::RowPart::RemoveButton:
        // DeleteInputVideos takes no row, so the clicked row is made the only selection first.
        m_hub.taskList().selectOnly(row);
        m_hub.DeleteInputVideos();
        return;
    case tasklist::RowPart::PauseButton:
        if (index.data(tasklist::RunningRole).toBool())
            m_hub.PauseConvert();
        return;
    case tasklist::RowPart::ProfilePopup:
        showRowProfileMenu(row, globalPos);
        return;
    case tasklist::RowPart::FormatButton:
        showFormatSheet(row);
        return;
    default:
        break;
    }
    // The roles start out as the audio pair, and the branches below replace them for subtitles and
    // quality. A part that is none of these three leaves without a menu.
    int role = tasklist::AudioTracksRole;
    int chosenRole = tasklist::AudioTrackRole;
    if (part == tasklist::RowPart::SubtitlePopup) {
        role = tasklist::SubtitleTracksRole;
        chosenRole = tasklist::SubtitleTrackRole;
    } else if (part == tasklist::RowPart::QualityPopup) {
        role = tasklist::QualitiesRole;
        chosenRole = tasklist::QualityRole;
    } else if (part != tasklist::RowPart::AudioPopup) {
        return;
    }
    const QStringList entries = index.data(role).toStringList();
    const QString current = index.data(chosenRole).toString();
    QMenu menu(m_widget.get());
    for (int i = 0; i < entries.size(); ++i) {
        QAction* action = menu.addAction(entries.at(i));
        action->setCheckable(true);
        // The current entry is recognised by its text, but the choice is read back by its index in
        // the data.
        action->setChecked(entries.at(i) == current);
        action->setData(i);
    }
    // exec() blocks until the menu closes and returns null when it is dismissed, which leaves the
    // task as it was.
    const QAction* chosen = menu.exec(globalPos);
    if (!chosen)
        return;
    const int choice = chosen->data().toInt();
    // Tracks are passed on as an index and a quality as its text: picking the third entry sends 2
    // for audio or subtitles, but entries.at(2) for quality.
    if (part == tasklist::RowPart::AudioPopup)
        m_hub.changeCurrentItemAudioTrack(row, choice);
    else if (part == tasklist::RowPart::SubtitlePopup)
        m_hub.changeCurrentItemSubtitleTrack(row, choice);
    else
        m_hub.updateSelectItemQuality(row, entries.at(choice));
}
