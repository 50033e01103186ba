#pragma once
// The test double of DialogService: answers from a script, records every request. Install it
// with ScopedDialogService so a test never blocks on a dialog.
#include "DialogService.h"

#include <deque>
#include <vector>

namespace platform {

class ScriptedDialogService final : public DialogService {
public:
    // Answers used in order; when a script runs out, alerts answer defaultAlertAnswer and
    // panels answer "cancelled".
    void scriptAlert(int buttonIndex) { m_alertAnswers.push_back(buttonIndex); }
    void scriptOpenPanel(QStringList paths) { m_openAnswers.push_back(std::move(paths)); }
    void scriptSavePanel(QString path) { m_saveAnswers.push_back(std::move(path)); }
    // A colour to answer with; nullopt answers "cancelled".
    void scriptColorPanel(std::optional<QColor> colour) { m_colorAnswers.push_back(colour); }
    void setDefaultAlertAnswer(int buttonIndex) { m_defaultAlertAnswer = buttonIndex; }

    const std::vector<AlertRequest>& alerts() const { return m_alerts; }
    const std::vector<FilePanelRequest>& openPanels() const { return m_openPanels; }
    const std::vector<FilePanelRequest>& savePanels() const { return m_savePanels; }
    const std::vector<ColorRequest>& colorPanels() const { return m_colorPanels; }

    int runAlert(const AlertRequest& request) override;
    QStringList runOpenPanel(const FilePanelRequest& request) override;
    QString runSavePanel(const FilePanelRequest& request) override;
    std::optional<QColor> runColorPanel(const ColorRequest& request) override;

private:
    std::deque<int> m_alertAnswers;
    std::deque<QStringList> m_openAnswers;
    std::deque<QString> m_saveAnswers;
    std::deque<std::optional<QColor>> m_colorAnswers;
    int m_defaultAlertAnswer = 0;
    std::vector<AlertRequest> m_alerts;
    std::vector<FilePanelRequest> m_openPanels;
    std::vector<FilePanelRequest> m_savePanels;
    std::vector<ColorRequest> m_colorPanels;
};

// Installs a service for the lifetime of the object and restores the previous one after.
class ScopedDialogService {
public:
    explicit ScopedDialogService(DialogService& service);
    ~ScopedDialogService();
    ScopedDialogService(const ScopedDialogService&) = delete;
    ScopedDialogService& operator=(const ScopedDialogService&) = delete;

private:
    DialogService* m_previous = nullptr;
};

} // namespace platform
