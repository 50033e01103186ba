// The converter window's menus: the list's context menu and the rows' pop-ups.
#include "ConverterWindow.h"

#include "ConvertController.h"
#include "ConvertTaskListModel.h"
#include "ItemEnabling.h"
#include "Localization.h"
#include "tasklist/TaskRowRoles.h"
#include "ui_ConverterWindow.h"

#include <QMenu>

using platform::localized;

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
    };
    for (const Item& item : items) {
        QAction* action = m_contextMenu->addAction(localized(QString::fromLatin1(item.key)));
        action->setData(item.tag);
        connect(action, &QAction::triggered, &m_hub, item.action);
    }
}

void ConverterWindow::showRowPopup(int row, tasklist::RowPart part, QPoint globalPos) {
    if (m_hub.isRunning() && part != tasklist::RowPart::PauseButton)
        return;
    const QModelIndex index = m_hub.taskList().index(row);
    switch (part) {
    case tasklist::RowPart::RemoveButton:
        m_hub.taskList().selectOnly(row);
        m_hub.DeleteInputVideos();
        return;
    case tasklist::RowPart::PauseButton:
        if (index.data(tasklist::RunningRole).toBool())
            m_hub.PauseConvert();
        return;
    default:
        break;
    }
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
        action->setChecked(entries.at(i) == current);
        action->setData(i);
    }
    const QAction* chosen = menu.exec(globalPos);
    if (!chosen)
        return;
    const int choice = chosen->data().toInt();
    if (part == tasklist::RowPart::AudioPopup)
        m_hub.changeCurrentItemAudioTrack(row, choice);
    else if (part == tasklist::RowPart::SubtitlePopup)
        m_hub.changeCurrentItemSubtitleTrack(row, choice);
    else
        m_hub.updateSelectItemQuality(row, entries.at(choice));
}
