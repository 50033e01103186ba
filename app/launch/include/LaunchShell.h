#pragma once
// The launch window joined to the hub: the dispatch table with the converter's entries, the
// launch window as the first window, the shared menu bar on the launch and converter windows,
// the About window and the links, and files handed to the running application dispatched by the
// current tool. Made once in main(), after the hub and the application delegate and before
// AppDelegate::applicationDidFinishLaunching; it installs itself as the delegate's first window
// and file dispatch.
#include <QObject>
#include <QStringList>

#include <memory>

class AppDelegate;
class ConvertController;
class KNXAboutWindowController;
class LaunchWindowController;
class ShellLinks;
class ShellMenus;
class ToolDispatch;

class LaunchShell : public QObject {
    Q_OBJECT
public:
    LaunchShell(ConvertController& hub, AppDelegate& delegate, QObject* parent = nullptr);
    ~LaunchShell() override;

    LaunchWindowController& launch() { return *m_launch; }
    ShellMenus& menus() { return *m_menus; }
    ToolDispatch& table() { return m_table; }

    // Files from the desktop or a second launch: to the current tool's drop (files), or the
    // re-open list (no files), the launch window when no tool window is up.
    void openFiles(const QStringList& paths);

private:
    void connectMenus();
    void toolWindowClosed();

    ConvertController& m_hub;
    ToolDispatch& m_table;
    std::unique_ptr<LaunchWindowController> m_launch;
    std::unique_ptr<KNXAboutWindowController> m_about;
    std::unique_ptr<ShellLinks> m_links;
    std::unique_ptr<ShellMenus> m_menus;
};
