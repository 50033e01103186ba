#pragma once
// The converter window (a tool window, QRKNExtensionWindow): the format picker on top, the task
// list (or the empty-list drop area) and the bar with the list buttons, the output folder and
// Convert. The controller owns the form and forwards every action to the hub; buttons follow the
// hub's run state.
#include "tasklist/TaskRowLayout.h"

#include <QObject>
#include <QString>

#include <memory>

class ConvertController;
class EncodingTask;
class FormatSheet;
struct KNXProfileMenuRepresentedObj;
class ProfilePopupButton;
class QMenu;
class QWidget;

namespace Ui {
class ConverterWindow;
}

class ConverterWindow : public QObject {
    Q_OBJECT
public:
    explicit ConverterWindow(ConvertController& hub, QObject* parent = nullptr);
    ~ConverterWindow() override;

    QWidget* widget() const { return m_widget.get(); }
    Ui::ConverterWindow& ui() { return *m_ui; }
    // Shows the window, centred on first show, and brings it to the front.
    void show();

    // Enables the buttons by the run state (validateButton, validataToolsAndConvertButton).
    void validateButton();
    // The list's context menu, built by the enabling rule of its items.
    QMenu* contextMenu() { return m_contextMenu; }
    // The profile menu of the task rows (one menu for all rows; item 0 is the profile last
    // chosen) and the output-format sheet of a row's format button.
    ProfilePopupButton& rowProfilePopup() { return *m_rowProfilePopup; }
    FormatSheet& formatSheet() { return *m_formatSheet; }
    // Opens the sheet for the task of row (nothing during a run).
    void showFormatSheet(int row);
    // Every profile pop-up of the window reads the wizard files again (after a custom profile
    // was saved, so that the favourites list it).
    void rebuildProfilePopups();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectButtons();
    void buildContextMenu();
    void buildProfileChoice();
    void showRowProfileMenu(int row, QPoint globalPos);
    // For the task whose menu or sheet was opened (m_profileTarget).
    void applyChosenProfile(const KNXProfileMenuRepresentedObj& chosen);
    void showRowPopup(int row, tasklist::RowPart part, QPoint globalPos);
    void showDestination(const QString& folder);
    void elideDestination();
    void updateEmptyState();

    ConvertController& m_hub;
    std::unique_ptr<Ui::ConverterWindow> m_ui;
    std::unique_ptr<QWidget> m_widget;
    QMenu* m_contextMenu = nullptr;
    ProfilePopupButton* m_rowProfilePopup = nullptr; // hidden: rows show only its menu
    bool m_rowProfileMenuBuilt = false;
    std::weak_ptr<EncodingTask> m_profileTarget; // the task whose menu or sheet is open
    std::unique_ptr<FormatSheet> m_formatSheet;
    bool m_shownOnce = false;
    QString m_destinationFolder;
};
