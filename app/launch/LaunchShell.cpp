#include "LaunchShell.h"

#include "ConverterRegistration.h"
#include "KNXAboutWindowController.h"
#include "Kudoset.h"
#include "LaunchWindowController.h"
#include "QRKMainWindow.h"
#include "ShellLinks.h"
#include "ShellMenus.h"
#include "ToolDispatch.h"

#include "AppDelegate.h"
#include "ConvertController.h"
#include "ConverterWindow.h"
#include "ItemEnabling.h"
#include "RunControl.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMenuBar>
#include <QWidget>

LaunchShell::LaunchShell(ConvertController& hub, AppDelegate& delegate, QObject* parent)
    : QObject(parent), m_hub(hub), m_table(ToolDispatch::instance()),
      m_launch(std::make_unique<LaunchWindowController>(m_table)),
      m_about(std::make_unique<KNXAboutWindowController>()),
      m_links(std::make_unique<ShellLinks>(*m_about)), m_menus(std::make_unique<ShellMenus>()) {
    registerConverter(m_table, hub, *m_launch);
    m_launch->setMenuBar(m_menus->createMenuBar(m_launch->launchWindow()));
    // The converter window is made at its first use; it gets its menu bar then.
    hub.setWindowMadeHook([this](ConverterWindow& window) {
        if (QWidget* converter = window.widget(); converter && converter->layout())
            converter->layout()->setMenuBar(m_menus->createMenuBar(converter));
    });
    connectMenus();
    hub.setLaunchWindowHooks([this] { toolWindowClosed(); },
                             [] {
                                 QWidget* active = QApplication::activeWindow();
                                 if (active && !qobject_cast<QRKMainWindow*>(active))
                                     active->close();
                             });
    delegate.setShowFirstWindow([this] { m_launch->showLaunchWindow(); });
    delegate.setOpenFilesDispatch([this](const QStringList& paths) { openFiles(paths); });
    // The end of the first finished batch of the run: the rating check, on the converter.
    hub.runControl().setPromptForRatingHook([&hub] {
        Kudoset::sharedInstance().setMainWindow([&hub]() -> QWidget* {
            QWidget* converter = hub.window().widget();
            return converter && converter->isVisible() ? converter : nullptr;
        });
    });
}

LaunchShell::~LaunchShell() = default;

void LaunchShell::toolWindowClosed() {
    m_launch->closeLaunchWindow();
    // A tool window closed without its animation leaves nothing on screen: come back here.
    if (!m_launch->launchWindow()->isVisible())
        m_launch->showLaunchWindow();
}

void LaunchShell::openFiles(const QStringList& paths) {
    if (paths.isEmpty()) {
        if (!m_table.reopen())
            m_launch->showLaunchWindow();
        return;
    }
    m_table.openFiles(m_hub.currentFunctionType(), paths);
}

void LaunchShell::connectMenus() {
    ShellMenus& menus = *m_menus;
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
    on(ShellMenus::FileOpen, [this] { m_hub.AddInputVideo(); });
    on(ShellMenus::Delete, [this] { m_hub.DeleteInputVideos(); });
    on(ShellMenus::ClearAll, [this] { m_hub.ClearAllInputVideos(); });
    on(ShellMenus::ToolsExtract, [this] { m_table.show(110, nullptr); });
    on(ShellMenus::ToolsMultiplex, [this] { m_table.show(112, nullptr); });
    // The hub's quit stops a run cleanly first.
    QAction* quit = menus.action(ShellMenus::Quit);
    quit->disconnect(qApp);
    connect(quit, &QAction::triggered, &m_hub, &ConvertController::QuitApp);
    connect(&m_hub, &ConvertController::itemStateChanged, this,
            [this] { m_menus->updateEnabling(m_hub.itemState()); });
    m_menus->updateEnabling(m_hub.itemState());
}
