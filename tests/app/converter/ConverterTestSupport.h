#pragma once
// Shared pieces of the converter tests: the application object, waiting with the event loop
// running, files dropped as text/uri-list, and a started hub in a temporary home with scripted
// dialogs and folder opener.
#include "ConvertController.h"
#include "DesktopOpener.h"
#include "ScriptedDialogService.h"
#include "TempHome.h"

#include <QApplication>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace convertertest {

QApplication& application();
// Runs the event loop until done() or timeoutMs; answers done().
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000);
// Sends a drag over widget and drops paths on it as a file manager does (text/uri-list).
// Answers whether the drop was accepted.
bool dropFiles(QWidget& widget, const QStringList& paths);
// A file with n audio tracks, tagged with the given languages, and a short video.
std::string videoWithLanguages(const std::vector<std::string>& languages);

// A hub started in a fresh home: first launch done, outputs in ~/Videos/Quillomar Kinetta.
struct StartedHub {
    StartedHub();
    ~StartedHub();

    fixtures::TempHome home;
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService dialogScope{dialogs};
    platform::ScriptedDesktopOpener opener;
    platform::ScopedDesktopOpener openerScope{opener};
    std::unique_ptr<ConvertController> hub;

    // Adds the files through the intake and waits until they are rows (or refused).
    void addAndWait(const QStringList& paths);
    // Starts the checked tasks and waits for the run's end.
    bool convertAndWait(int timeoutMs = 60000);
};

QString q(const std::string& text);

} // namespace convertertest
