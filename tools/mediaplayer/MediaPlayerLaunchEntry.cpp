/*
 * Gives the launch tile its callbacks for showing the player, playing a drop, and telling whether
 * the window is up. They hold the player by reference, so it must outlive the entry.
 */
#include "MediaPlayerLaunchEntry.h"

#include "Localization.h"
#include "QRKMediaPlayerWindowController.h"
#include "shell/GlobalControllers.h"
#include "shell/HubInterface.h"
#include "shell/ToolTypes.h"
#include "window/QRKNExtensionWindow.h"

#include <QFileInfo>

namespace {

void showMainPlayerWindow(QRKMediaPlayerWindowController& player, QWidget* sender) {
    if (HubInterface* hub = shell::gConvertController())
        hub->setCurrentFunctionType(FunctionTypeMediaPlayer);
    QRKNExtensionWindow* window = player.window();
    // With a file loaded, the title is its name, set by startPlay.
    if (player.currentFilename().isEmpty())
        window->setWindowTitle(platform::localized("Video Player"));
    player.setPlayerMenuItemsVisible(true);
    window->showWindowAnimation(sender);
}

} // namespace

MediaPlayerLaunchEntry mediaPlayerLaunchEntry(QRKMediaPlayerWindowController& player) {
    MediaPlayerLaunchEntry entry;
    entry.show = [&player](QWidget* sender) { showMainPlayerWindow(player, sender); };
    entry.drop = [&player](const QStringList& paths, QWidget* sender) {
        for (const QString& path : paths) {
            // Folders can carry a media extension too, so they are skipped; the first playable
            // file wins and the rest are ignored.
            if (!QRKMediaPlayerWindowController::isSupportFormat(path) || QFileInfo(path).isDir())
                continue;
            // Started before showing, so the current filename is set and the title is kept.
            player.startPlay(path);
            showMainPlayerWindow(player, sender);
            return;
        }
    };
    entry.isVisible = [&player] {
        const QWidget* window = player.window();
        return window->isVisible() || window->isMinimized();
    };
    entry.restore = [&player] { player.window()->showWindowAnimation(nullptr); };
    return entry;
}
