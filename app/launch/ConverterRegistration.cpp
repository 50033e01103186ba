/*
 * Binds the launch window's converter entries to one hub by filling a set of callbacks and handing
 * it to registerConverterTools. The callbacks hold references to the hub and the launch window
 * controller, so both must outlive the registered entries. Opening a tile and finishing a drop
 * both end in present, which sets the mode before it shows the window.
 */
#include "ConverterRegistration.h"

#include "ConverterTools.h"
#include "LaunchWindowController.h"
#include "QRKMainWindow.h"

#include "ConvertController.h"
#include "ConverterWindow.h"
#include "InputExtensions.h"
#include "LaunchDropFilter.h"
#include "shell/ToolTypes.h"
#include "window/QRKNExtensionWindow.h"

#include <QWidget>

namespace {

// Shows the converter in its mode: animated from sender when its window is a tool window,
// else plainly in place of the launch window.
void present(ConvertController& hub, LaunchWindowController& launch, QWidget* sender, bool audio) {
    hub.setCurrentFunctionType(audio ? FunctionTypeAudioConverter : FunctionTypeVideoConverter);
    hub.setCurrentFormatViewType(audio ? 1 : 0);
    if (auto* tool = qobject_cast<QRKNExtensionWindow*>(hub.window().widget())) {
        tool->showWindowAnimation(sender);
        return;
    }
    launch.launchWindow()->hide();
    hub.showConvertWindow();
}

} // namespace

void registerConverter(ToolDispatch& table, ConvertController& hub,
                       LaunchWindowController& launch) {
    ConverterServices services;
    services.isRunning = [&hub] { return hub.isRunning(); };
    services.showVideo = [&hub, &launch](QWidget* sender) {
        hub.ClearAllInputVideos();
        present(hub, launch, sender, false);
    };
    services.showAudio = [&hub, &launch](QWidget* sender) { present(hub, launch, sender, true); };
    services.clearTasks = [&hub] { hub.ClearAllInputVideos(); };
    services.addFiles = [&hub](const QStringList& paths, bool audio) {
        const int viewType = audio ? 1 : 0;
        QStringList taken;
        // Folders and files unsupported in the given mode drop out: of a folder, a supported file
        // and an unsupported one, one path stays and 1 is returned.
        for (const QString& path : launchdrop::withoutFolders(paths)) {
            if (converter::isSupportFormat(path, viewType))
                taken << path;
        }
        if (!taken.isEmpty()) {
            // The view type goes first so that the files are added in the mode they were checked
            // against; with nothing taken the hub stays untouched.
            hub.setCurrentFormatViewType(viewType);
            hub.addFilesWithoutFilter(taken);
        }
        return int(taken.size());
    };
    services.presentAfterDrop = [&hub, &launch](QWidget* sender, bool audio) {
        // The list isn't cleared here, as it is in showVideo, because it already holds the dropped
        // files.
        present(hub, launch, sender, audio);
    };
    services.bringForward = [&hub] { hub.showConvertWindow(); };
    services.isVisible = [&hub] {
        const QWidget* window = hub.window().widget();
        return window && (window->isVisible() || window->isMinimized());
    };
    registerConverterTools(table, std::move(services));
}
