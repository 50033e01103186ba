#pragma once
// Loads the tools library (ToolSet.h) once and keeps its ToolSet for the life of the application.
// Until it is loaded, the tiles of the library's tools are held by entries that load it first and
// then hand the click or drop to the tool it registered. A library that cannot be loaded or
// started is reported with an alert and logged, and its tiles are disabled (the application
// then quits). The library's start-up may show an alert, whose event loop can bring a click or a
// second launch's files: the library is never started twice, and files wait for it.
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class LaunchShell;
class ToolSet;

class ToolSetLoader {
public:
    ToolSetLoader(LaunchShell& shell, QString libraryPath);
    ~ToolSetLoader();

    // The entries that load the library on first use, for every tag it registers.
    void registerPendingTools();
    // Loads the library and makes its ToolSet, once; null when that failed (reported once).
    ToolSet* load();
    bool isLoaded() const { return m_tools != nullptr; }
    // Files handed to the application go to the loaded library's delegate; while it starts they
    // wait, in order, and are handed on once it has.
    void openFiles(const QStringList& paths);

private:
    LaunchShell& m_shell;
    QString m_libraryPath;
    std::unique_ptr<ToolSet> m_tools;
    bool m_loading = false;
    bool m_failed = false;
    std::vector<QStringList> m_waitingFiles;
};
