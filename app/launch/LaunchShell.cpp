/*
 * Ties the launch window, the About window, the web links and the menu bar together, and passes
 * opened files and menu choices to the shared tool table. The link handler keeps a reference to
 * the About window, and the menu bar has to exist before its actions can be connected. When a tool
 * window closes, or files are opened with an empty list, control comes back here to bring up the
 * launch window.
 */
#include "LaunchShell.h"

#include "KNXAboutWindowController.h"
#include "LaunchWindowController.h"
#include "QRKMainWindow.h"
#include "ShellLinks.h"
#include "ShellMenus.h"
#include "ToolDispatch.h"

#include "shell/GlobalControllers.h"
#include "shell/HubInterface.h"
#include "shell/ItemEnabling.h"

#include <QAction>

LaunchShell::LaunchShell(QObject* parent)
    : QObject(parent), m_table(ToolDispatch::instance()),
      m_launch(std::make_unique<LaunchWindowController>(m_table)),
      m_about(std::make_unique<KNXAboutWindowController>()),
      m_links(std::make_unique<ShellLinks>(*m_about)), m_menus(std::make_unique<ShellMenus>()) {
    m_launch->setMenuBar(m_menus->createMenuBar(m_launch->launchWindow()));
    connectMenus();
}

LaunchShell::~LaunchShell() = default;

void LaunchShell::toolWindowClosed() {
    // This hides nothing: it resets the hub's function type and emits returnedHome. A launch
    // window that is still visible therefore needs no further step.
    m_launch->closeLaunchWindow();
    if (!m_launch->launchWindow()->isVisible())
        m_launch->showLaunchWindow();
}

void LaunchShell::openFiles(const QStringList& paths) {
    // Without paths, reopen() gets the first chance, and the launch window appears only when it
    // returns false.
    if (paths.isEmpty()) {
        if (!m_table.reopen())
            m_launch->showLaunchWindow();
        return;
    }
    // Before the hub exists, function type 0 is passed on.
    const HubInterface* hub = shell::gConvertController();
    m_table.openFiles(hub ? hub->currentFunctionType() : 0, paths);
}

void LaunchShell::connectMenus() {
    ShellLinks* links = m_links.get();
    auto on = [this](ShellMenus::Item item, auto&& action) {
        connect(m_menus->action(item), &QAction::triggered, this, action);
    };
    on(ShellMenus::About, [links] { links->showAboutWindow(); });
    on(ShellMenus::HelpAbout, [links] { links->showAboutWindow(); });
    on(ShellMenus::HelpOnline, [links] { links->OpenHelpURL(); });
    on(ShellMenus::HelpForum, [links] { links->OpenForum(); });
    on(ShellMenus::HelpFacebook, [links] { links->OpenFacebook(); });
    on(ShellMenus::GoToVellumo, [links] { links->GotoVellumoPro(); });
    on(ShellMenus::ToolsExtract, [this] { m_table.show(110, nullptr); });
    on(ShellMenus::ToolsMultiplex, [this] { m_table.show(112, nullptr); });
    // The converter's items wait for the hub (an empty list until then).
    m_menus->updateEnabling(ItemState{});
}
