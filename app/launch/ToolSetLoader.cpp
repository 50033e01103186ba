/*
 * Puts off loading the tools' library until a tool is first clicked, receives a drop or is asked
 * to open files. registerPendingTools() fills the dispatch table with placeholders that call
 * load() and then repeat the request on the table, where the real entry should now stand. load()
 * runs the library's create function at most once; its outcome, good or bad, is kept for the rest
 * of the run.
 */
#include "ToolSetLoader.h"

#include "LaunchShell.h"
#include "ToolDispatch.h"
#include "ToolSet.h"

#include "DialogService.h"
#include "Localization.h"
#include "Log.h"

#include <QLibrary>

#include <utility>

ToolSetLoader::ToolSetLoader(LaunchShell& shell, QString libraryPath)
    : m_shell(shell), m_libraryPath(std::move(libraryPath)) {}

ToolSetLoader::~ToolSetLoader() = default;

void ToolSetLoader::registerPendingTools() {
    ToolDispatch& table = m_shell.table();
    for (const int tag : toolset::kTags) {
        ToolEntry entry;
        // The library registers the real entry over this one; the dispatch table runs a copy, so
        // the replacement is safe while this runs.
        entry.show = [this, &table, tag](QWidget* sender) {
            // The repeated call relies on load() having replaced this entry; a placeholder still
            // in the table would be entered again.
            if (load())
                table.show(tag, sender);
        };
        entry.drop = [this, &table, tag](const QStringList& paths, QWidget* sender) {
            if (load())
                table.drop(tag, paths, sender);
        };
        table.registerTool(tag, std::move(entry));
    }
}

ToolSet* ToolSetLoader::load() {
    // Covers a finished, a failed and a running load. In the last two cases the result is null, so
    // a call made from inside the create function cannot start a second load.
    if (m_tools || m_failed || m_loading)
        return m_tools.get();
    m_loading = true;
    QString error;
    QLibrary library(m_libraryPath);
    // Kept loaded for good: the player's event thread runs the library's code until the end.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    auto create = reinterpret_cast<toolset::CreateFunction>(library.resolve(toolset::kEntryName));
    if (!create)
        error = library.errorString();
    else
        m_tools.reset(create(&m_shell, &error));
    m_loading = false;
    if (m_tools) {
        // Files that arrived during the load are handed over in order, one call per batch. The
        // queue is emptied first, so no batch is delivered twice.
        for (const QStringList& paths : std::exchange(m_waitingFiles, {}))
            m_tools->openFiles(paths);
        return m_tools.get();
    }
    // The failure is recorded and the tools withdrawn before the message appears, so a request
    // made meanwhile finds the final state.
    m_failed = true;
    m_waitingFiles.clear();
    platform::logError("The tools could not be started: " + error.toStdString());
    for (const int tag : toolset::kTags)
        m_shell.table().markUnavailable(tag, error);
    platform::dialogService().showMessage(platform::localized(QStringLiteral("alert")), error,
                                          platform::AlertStyle::Critical);
    return nullptr;
}

void ToolSetLoader::openFiles(const QStringList& paths) {
    // The tools do not exist yet at this point, so the files wait for load() to finish. After a
    // failed load they are dropped.
    if (m_loading) {
        m_waitingFiles.push_back(paths);
        return;
    }
    if (ToolSet* tools = load())
        tools->openFiles(paths);
}
