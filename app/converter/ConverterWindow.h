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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectButtons();
    void buildContextMenu();
    void showRowPopup(int row, tasklist::RowPart part, QPoint globalPos);
    void showDestination(const QString& folder);
    void elideDestination();
    void updateEmptyState();

    ConvertController& m_hub;
    std::unique_ptr<Ui::ConverterWindow> m_ui;
    std::unique_ptr<QWidget> m_widget;
    QMenu* m_contextMenu = nullptr;
    bool m_shownOnce = false;
    QString m_destinationFolder;
};
