#pragma once
// Modal alerts, questions and file panels. The application installs the Qt implementation
// (qk_platform_ui); tests install ScriptedDialogService, so nothing ever blocks a test. Call on
// the GUI thread only; from a worker use runOnMain / runOnMainAndWait.
#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

enum class AlertStyle { Informational, Warning, Critical };

struct AlertRequest {
    QString title;
    QString message;
    QStringList buttons; // left to right in reading order; the first is the default
    AlertStyle style = AlertStyle::Warning;
};

struct FilePanelRequest {
    QString title;
    QString prompt; // text of the accepting button
    QString message;
    QString directory;      // where the panel opens; empty = the panel's own choice
    QString defaultName;    // save panels: the proposed file name
    QStringList extensions; // allowed extensions without the dot; empty = any file
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool canCreateDirectories = false;
    bool allowsMultipleSelection = false;
};

struct ColorRequest {
    QString title;
    QColor initial; // the colour the chooser starts from
};

class DialogService {
public:
    virtual ~DialogService();
    // Index of the button pressed; -1 when the alert was dismissed without one.
    virtual int runAlert(const AlertRequest& request) = 0;
    // The chosen paths; empty when cancelled.
    virtual QStringList runOpenPanel(const FilePanelRequest& request) = 0;
    // The chosen path; empty when cancelled.
    virtual QString runSavePanel(const FilePanelRequest& request) = 0;
    // The chosen colour (opaque); nothing when cancelled. A service without a colour chooser
    // answers "cancelled".
    virtual std::optional<QColor> runColorPanel(const ColorRequest& request);

    // An alert with one "OK" button.
    void showMessage(const QString& title, const QString& message,
                     AlertStyle style = AlertStyle::Warning);
    // True when the first button (the affirmative one) was pressed.
    bool ask(const QString& title, const QString& message, const QString& yesButton,
             const QString& noButton);
};

// The installed service. Before one is installed, a headless stand-in logs each request and
// answers "dismissed" / "cancelled".
DialogService& dialogService();
// Installs service (not owned; nullptr restores the headless stand-in).
void setDialogService(DialogService* service);

} // namespace platform
