/*
 * Wires the converter hub into the launch shell. attachConverter registers the converter's
 * services in the tool table, connects the menu actions to the hub, and installs the hooks for the
 * menu bar, the launch window, opened files and the rating check. Most of this runs later, through
 * lambdas that hold references, so the shell, its menus, its launch window and the hub must live
 * as long as these callbacks can be called.
 */
#include "ConverterAttachment.h"

#include "AppDelegate.h"
#include "ConvertController.h"
#include "ConverterTools.h"
#include "ConverterWindow.h"
#include "InputExtensions.h"
#include "Kudoset.h"
#include "LaunchShell.h"
#include "LaunchWindowController.h"
#include "QRKMainWindow.h"
#include "RunControl.h"
#include "ShellMenus.h"
#include "ToolDispatch.h"

#include "shell/ItemEnabling.h"
#include "shell/ToolTypes.h"
#include "window/QRKNExtensionWindow.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMenuBar>
#include <QWidget>

namespace {

// Shows the converter in its mode: animated from sender when its window is a tool window,
// else plainly in place of the launch window.
void present(ConvertController& hub, LaunchWindowController& launch, QWidget* sender, bool audio) {
    // The function type and the view type are set as a pair, before either way of showing, so the
    // window comes up in the requested mode.
    hub.setCurrentFunctionType(audio ? FunctionTypeAudioConverter : FunctionTypeVideoConverter);
    hub.setCurrentFormatViewType(audio ? 1 : 0);
    // qobject_cast gives null for another window class and for a null widget; both take the plain
    // path below.
    if (auto* tool = qobject_cast<QRKNExtensionWindow*>(hub.window().widget())) {
        tool->showWindowAnimation(sender);
        return;
    }
    launch.launchWindow()->hide();
    hub.showConvertWindow();
}

void registerConverter(ToolDispatch& table, ConvertController& hub,
                       LaunchWindowController& launch) {
    ConverterServices services;
    services.isRunning = [&hub] { return hub.isRunning(); };
    services.showVideo = [&hub, &launch](QWidget* sender) {
        // The video tool starts with an empty task list; the audio tool below keeps the tasks that
        // are there.
        hub.ClearAllInputVideos();
        present(hub, launch, sender, false);
    };
    services.showAudio = [&hub, &launch](QWidget* sender) { present(hub, launch, sender, true); };
    services.clearTasks = [&hub] { hub.ClearAllInputVideos(); };
    services.addFiles = [&hub](const QStringList& paths, bool audio) {
        const int viewType = audio ? 1 : 0;
        // Files are checked here against the view type asked for, which is why the hub can add
        // them without its own filter. Of three paths with one unsupported, two are added and 2 is
        // returned. When none fits, the hub's view type stays as it was and the result is 0.
        QStringList taken;
        for (const QString& path : paths) {
            if (converter::isSupportFormat(path, viewType))
                taken << path;
        }
        if (!taken.isEmpty()) {
            hub.setCurrentFormatViewType(viewType);
            hub.addFilesWithoutFilter(taken);
        }
        return int(taken.size());
    };
    services.presentAfterDrop = [&hub, &launch](QWidget* sender, bool audio) {
        present(hub, launch, sender, audio);
    };
    services.bringForward = [&hub] { hub.showConvertWindow(); };
    services.isVisible = [&hub] {
        const QWidget* window = hub.window().widget();
        // A minimized converter counts as visible too; without a window the answer is false.
        return window && (window->isVisible() || window->isMinimized());
    };
    registerConverterTools(table, std::move(services));
}

void connectMenus(ShellMenus& menus, ConvertController& hub) {
    auto on = [&menus, &hub](ShellMenus::Item item, auto&& action) {
        // The hub is the context object, so the connection ends with the hub and the action cannot
        // run on a destroyed one.
        QObject::connect(menus.action(item), &QAction::triggered, &hub, action);
    };
    on(ShellMenus::FileOpen, [&hub] { hub.AddInputVideo(); });
    on(ShellMenus::Delete, [&hub] { hub.DeleteInputVideos(); });
    on(ShellMenus::ClearAll, [&hub] { hub.ClearAllInputVideos(); });
    // The hub's quit stops a run cleanly first.
    QAction* quit = menus.action(ShellMenus::Quit);
    // Drops the action's direct connections to the application, which could otherwise end the
    // program before QuitApp has done its work.
    quit->disconnect(qApp);
    QObject::connect(quit, &QAction::triggered, &hub, &ConvertController::QuitApp);
    QObject::connect(&hub, &ConvertController::itemStateChanged, &menus,
                     [&menus, &hub] { menus.updateEnabling(hub.itemState()); });
    // The signal reports only later changes, so the starting state is applied once here.
    menus.updateEnabling(hub.itemState());
}

} // namespace

void attachConverter(LaunchShell& shell, ConvertController& hub, AppDelegate& delegate) {
    registerConverter(shell.table(), hub, shell.launch());
    ShellMenus& menus = shell.menus();
    // The converter window is made at its first use; it gets its menu bar then.
    hub.setWindowMadeHook([&menus](ConverterWindow& window) {
        // The bar is placed through the layout, so a window without one gets no menu bar.
        if (QWidget* converter = window.widget(); converter && converter->layout())
            converter->layout()->setMenuBar(menus.createMenuBar(converter));
    });
    connectMenus(menus, hub);
    hub.setLaunchWindowHooks([&shell] { shell.toolWindowClosed(); },
                             [] {
                                 // Closes whichever window is active at the time of the call,
                                 // except a QRKMainWindow; with no active window nothing happens.
                                 QWidget* active = QApplication::activeWindow();
                                 if (active && !qobject_cast<QRKMainWindow*>(active))
                                     active->close();
                             });
    delegate.setShowFirstWindow([&shell] { shell.launch().showLaunchWindow(); });
    delegate.setOpenFilesDispatch([&shell](const QStringList& paths) { shell.openFiles(paths); });
    // The end of the first finished batch of the run: the rating check, on the converter.
    hub.runControl().setPromptForRatingHook([&hub] {
        // A function is handed over, not a pointer, so the window is looked up at the time of the
        // call; a missing or hidden converter gives null.
        Kudoset::sharedInstance().setMainWindow([&hub]() -> QWidget* {
            QWidget* converter = hub.window().widget();
            return converter && converter->isVisible() ? converter : nullptr;
        });
    });
}
