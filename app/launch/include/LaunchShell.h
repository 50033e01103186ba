#pragma once
// The application's shell: the dispatch table, the launch window, the menu bar shared by the
// launch window and the tool windows, the About window and the links, and files handed to the
// running application dispatched by the current tool. Made once in main(), before any tool: the
// tools library (ToolSet.h) attaches the hub to it once loaded (the converter's tiles, its menu
// items and its window's menu bar).
#include <QObject>
#include <QStringList>

#include <memory>

class KNXAboutWindowController;
class LaunchWindowController;
class ShellLinks;
class ShellMenus;
class ToolDispatch;

class LaunchShell : public QObject {
    Q_OBJECT
public:
    explicit LaunchShell(QObject* parent = nullptr);
    ~LaunchShell() override;

    LaunchWindowController& launch() { return *m_launch; }
    ShellMenus& menus() { return *m_menus; }
    ToolDispatch& table() { return m_table; }

    // Files from the desktop or a second launch: to the current tool's drop (files), or the
    // re-open list (no files), the launch window when no tool window is up.
    void openFiles(const QStringList& paths);
    // A tool window went away: the launch window takes its place (also when the tool closed
    // without its animation and left nothing on screen).
    void toolWindowClosed();

private:
    void connectMenus();

    ToolDispatch& m_table;
    std::unique_ptr<LaunchWindowController> m_launch;
    std::unique_ptr<KNXAboutWindowController> m_about;
    std::unique_ptr<ShellLinks> m_links;
    std::unique_ptr<ShellMenus> m_menus;
};
