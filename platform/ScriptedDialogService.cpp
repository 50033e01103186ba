/*
 * Answers each kind of dialog from its own queue: a run method records the request first, then
 * takes the oldest scripted answer or, once none is left, a fixed fallback.
 */
#include "ScriptedDialogService.h"

namespace platform {

int ScriptedDialogService::runAlert(const AlertRequest& request) {
    m_alerts.push_back(request);
    if (m_alertAnswers.empty())
        return m_defaultAlertAnswer;
    const int answer = m_alertAnswers.front();
    m_alertAnswers.pop_front();
    return answer;
}

QStringList ScriptedDialogService::runOpenPanel(const FilePanelRequest& request) {
    m_openPanels.push_back(request);
    if (m_openAnswers.empty())
        return {};
    // Move the answer out first, since pop_front() destroys the front element.
    QStringList answer = std::move(m_openAnswers.front());
    m_openAnswers.pop_front();
    return answer;
}

QString ScriptedDialogService::runSavePanel(const FilePanelRequest& request) {
    m_savePanels.push_back(request);
    if (m_saveAnswers.empty())
        return {};
    QString answer = std::move(m_saveAnswers.front());
    m_saveAnswers.pop_front();
    return answer;
}

std::optional<QColor> ScriptedDialogService::runColorPanel(const ColorRequest& request) {
    m_colorPanels.push_back(request);
    if (m_colorAnswers.empty())
        return std::nullopt;
    // A scripted nullopt is a real queue entry: it answers "cancelled" and still uses up one turn.
    const std::optional<QColor> answer = m_colorAnswers.front();
    m_colorAnswers.pop_front();
    return answer;
}

// The initializer reads the current service before the body replaces it; nested scopes must end in
// reverse order.
ScopedDialogService::ScopedDialogService(DialogService& service) : m_previous(&dialogService()) {
    setDialogService(&service);
}

ScopedDialogService::~ScopedDialogService() {
    setDialogService(m_previous);
}

} // namespace platform
