// The application's entry: the environment before any thread, one instance per user, SDL on
// the GUI thread, then the hub's start-up, the launch window and the event loop.
#include "AppDelegate.h"
#include "ConvertController.h"
#include "DialogService.h"
#include "ImageLookup.h"
#include "LaunchShell.h"
#include "Localization.h"
#include "Log.h"
#include "MediaPlayerConcern.h"
#include "MediaPlayerLaunchEntry.h"
#include "Paths.h"
#include "QtDialogService.h"
#include "SingleInstance.h"
#include "StartupEnvironment.h"
#include "ToolDispatch.h"
#include "chrome/ScrollBarStyle.h"
#include "player.h"
#include "shell/ToolTypes.h"

#include <QApplication>
#include <QIcon>

#include <clocale>
#include <cstdio>

int main(int argc, char* argv[]) {
    startup::prepareProcessEnvironment();
    if (!startup::hasDisplay()) {
        std::fprintf(stderr, "Quillomar Kinetta needs a graphical display (DISPLAY is not set).\n");
        return 1;
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    chrome::installScrollBarStyle(app);
    platform::installLibraryLogging();
    QApplication::setApplicationName(platform::applicationName());
    QApplication::setApplicationVersion(platform::applicationVersion());
    QApplication::setDesktopFileName(QStringLiteral("quillomar-kinetta"));
    QApplication::setWindowIcon(QIcon(platform::imagePathNamed(QStringLiteral("app_icon"))));

    const QStringList files = SingleInstance::normalizeArguments(app.arguments().mid(1));
    SingleInstance instance;
    if (instance.sendToRunning(files))
        return 0;
    instance.listen();

    platform::QtDialogService dialogs;
    platform::setDialogService(&dialogs);
    char sdlError[512] = {};
    const int sdl = FFplay_startSdl(sdlError, sizeof sdlError);
    if (sdl < 0) {
        std::fprintf(stderr, "Could not initialize SDL - %s\n", sdlError);
        platform::logError("SDL_Init failed");
        platform::dialogService().showMessage(
            platform::localized(QStringLiteral("alert")),
            QStringLiteral("Could not initialize SDL - %1").arg(QString::fromLocal8Bit(sdlError)),
            platform::AlertStyle::Critical);
        return 1;
    }
    if (sdl > 0)
        platform::logWarning(std::string("No audio output: ") + sdlError);

    ConvertController hub;
    AppDelegate delegate(hub);
    LaunchShell launchShell(hub, delegate);
    MediaPlayerConcern player;
    const MediaPlayerLaunchEntry playerTile =
        mediaPlayerLaunchEntry(*player.mediaPlayerWindowController());
    launchShell.table().registerTool(
        LaunchToolTagMediaPlayer,
        {-1, {}, {}, playerTile.show, playerTile.drop, playerTile.isVisible, playerTile.restore});
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     &AppDelegate::applicationWillTerminate);
    QObject::connect(&instance, &SingleInstance::filesReceived, &delegate, &AppDelegate::openFiles);
    delegate.applicationDidFinishLaunching();
    if (!files.isEmpty())
        delegate.openFiles(files);
    const int status = app.exec();
    platform::setDialogService(nullptr);
    return status;
}
