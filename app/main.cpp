// The application's entry: the environment before any thread, one instance per user, SDL on
// the GUI thread, then the hub's start-up, the launch window and the event loop.
#include "AppDelegate.h"
#include "ConvertController.h"
#include "ConverterWindow.h"
#include "DialogService.h"
#include "EncodingTask.h"
#include "ImageLookup.h"
#include "LaunchShell.h"
#include "LaunchWindowController.h"
#include "Localization.h"
#include "Log.h"
#include "MediaPlayerConcern.h"
#include "MediaPlayerLaunchEntry.h"
#include "Paths.h"
#include "QRKMainWindow.h"
#include "QtDialogService.h"
#include "SingleInstance.h"
#include "StartupEnvironment.h"
#include "ToolDispatch.h"
#include "chrome/ScrollBarStyle.h"
#include "player.h"
#include "shell/ToolTypes.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The media player window, made once the launch window is on screen: its video view sets up
// OpenGL, which costs more than the rest of the start-up. A tile used before then makes it.
class DeferredMediaPlayer {
public:
    const MediaPlayerLaunchEntry& entry() {
        if (!m_player) {
            m_player = std::make_unique<MediaPlayerConcern>();
            m_entry = mediaPlayerLaunchEntry(*m_player->mediaPlayerWindowController());
        }
        return m_entry;
    }
    bool isMade() const { return m_player != nullptr; }
    MediaPlayerConcern& concern() {
        entry();
        return *m_player;
    }

    // The dispatch table's entry; nothing of the player is made before it is needed.
    ToolEntry toolEntry() {
        return {-1,
                {},
                {},
                [this](QWidget* sender) { entry().show(sender); },
                [this](const QStringList& paths, QWidget* sender) { entry().drop(paths, sender); },
                [this] { return isMade() && entry().isVisible(); },
                [this] { entry().restore(); }};
    }

private:
    std::unique_ptr<MediaPlayerConcern> m_player;
    MediaPlayerLaunchEntry m_entry;
};

// Runs work once, just after the first paint of a window: by then the window is on screen and
// drawn, so work moved there does not hold up the first sight of it.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> work)
        : QObject(window), m_work(std::move(work)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_work) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(m_work, nullptr));
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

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
    DeferredMediaPlayer player;
    launchShell.table().registerTool(LaunchToolTagMediaPlayer, player.toolEntry());
    // A double click in the converter's list plays that task's file in the media player.
    hub.setPlayHook([&hub, &player](EncodingTask* task) {
        player.concern().playSelectedFile(task->fullName(), hub.isRunning(), hub.window().widget());
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     &AppDelegate::applicationWillTerminate);
    QObject::connect(&instance, &SingleInstance::filesReceived, &delegate, &AppDelegate::openFiles);
    delegate.applicationDidFinishLaunching();
    if (!files.isEmpty())
        delegate.openFiles(files);
    // The converter window (with its format picker) and the player window are ready before
    // the user asks for them, one after the other so input is taken in between.
    new AfterFirstPaint(launchShell.launch().launchWindow(), [&hub, &player, &delegate] {
        hub.prepareWindow();
        QTimer::singleShot(0, &delegate, [&player] { player.entry(); });
    });
    const int status = app.exec();
    platform::setDialogService(nullptr);
    return status;
}
