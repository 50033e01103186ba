#pragma once
// Loads the tools library (ToolSet.h) once and keeps its ToolSet for the life of the application.
// Until it is loaded, the tiles of the library's tools are held by entries that load it first and
// then hand the click or drop to the tool it registered. A library that cannot be loaded or
// started is reported with an alert and logged; its tiles are then disabled.
#include <QString>
#include <QStringList>

#include <memory>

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
    // Files handed to the application go to the loaded library's delegate.
    void openFiles(const QStringList& paths);

private:
    LaunchShell& m_shell;
    QString m_libraryPath;
    std::unique_ptr<ToolSet> m_tools;
    bool m_failed = false;
};
