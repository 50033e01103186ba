/*
 * Gives callers one access point for alerts and panels, whichever service is installed. Without
 * one, a fallback logs each request and answers as if the user had chosen nothing, so callers need
 * no null check. The convenience calls are built on runAlert, which a service implements.
 */
#include "DialogService.h"

#include "Localization.h"
#include "Log.h"

#include <atomic>

namespace platform {

namespace {

class HeadlessDialogService final : public DialogService {
public:
    int runAlert(const AlertRequest& request) override {
        logWarning("Alert without a dialog service: " + request.title.toStdString() + ": " +
                   request.message.toStdString());
        // Not a button index, so ask() reads it as a no.
        return -1;
    }
    QStringList runOpenPanel(const FilePanelRequest& request) override {
        logWarning("Open panel without a dialog service: " + request.title.toStdString());
        return {};
    }
    QString runSavePanel(const FilePanelRequest& request) override {
        logWarning("Save panel without a dialog service: " + request.title.toStdString());
        return {};
    }
};

HeadlessDialogService gHeadless;
std::atomic<DialogService*> gInstalled{nullptr};

} // namespace

DialogService::~DialogService() = default;

// Default for services that have no colour chooser: no colour is chosen.
std::optional<QColor> DialogService::runColorPanel(const ColorRequest& request) {
    logWarning("Colour chooser without a dialog service: " + request.title.toStdString());
    return std::nullopt;
}

void DialogService::showMessage(const QString& title, const QString& message, AlertStyle style) {
    runAlert({title, message, {localized(QStringLiteral("OK"))}, style});
}

bool DialogService::ask(const QString& title, const QString& message, const QString& yesButton,
                        const QString& noButton) {
    // Buttons are numbered in list order: yesButton is 0, noButton 1. Any other answer, such as
    // the fallback's -1, also counts as no.
    return runAlert({title, message, {yesButton, noButton}, AlertStyle::Informational}) == 0;
}

DialogService& dialogService() {
    DialogService* installed = gInstalled.load();
    return installed ? *installed : gHeadless;
}

void setDialogService(DialogService* service) {
    // Null brings the logging fallback back. The service is not owned and must stay alive while
    // installed.
    gInstalled.store(service);
}

} // namespace platform
