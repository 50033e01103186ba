#pragma once
// The real dialogs: QMessageBox for alerts and questions, QFileDialog for file panels.
#include "DialogService.h"

class QWidget;

namespace platform {

class QtDialogService final : public DialogService {
public:
    // parent: the window dialogs are modal to; may be null.
    explicit QtDialogService(QWidget* parent = nullptr) : m_parent(parent) {}

    int runAlert(const AlertRequest& request) override;
    QStringList runOpenPanel(const FilePanelRequest& request) override;
    QString runSavePanel(const FilePanelRequest& request) override;
    std::optional<QColor> runColorPanel(const ColorRequest& request) override;

private:
    QWidget* m_parent = nullptr;
};

} // namespace platform
