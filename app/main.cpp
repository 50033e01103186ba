// The application's entry: the environment before any thread, one instance per user, the shell
// with its launch window, then the tools library once that window is on screen, and the event
// loop.
#include "ImageLookup.h"
#include "LaunchShell.h"
#include "LaunchWindowController.h"
#include "Log.h"
#include "Paths.h"
#include "QRKMainWindow.h"
#include "QtDialogService.h"
#include "SingleInstance.h"
#include "StartupEnvironment.h"
#include "ToolSet.h"
#include "ToolSetLoader.h"
#include "chrome/ScrollBarStyle.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <QWidget>

#include <clocale>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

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
    LaunchShell shell;
    ToolSetLoader tools(shell, platform::librariesDir() + QLatin1Char('/') + toolset::kLibraryFile);
    tools.registerPendingTools();
    QObject::connect(&instance, &SingleInstance::filesReceived,
                     [&tools](const QStringList& paths) { tools.openFiles(paths); });
    shell.launch().showLaunchWindow();
    if (!files.isEmpty()) {
        if (!tools.load())
            return 1;
        tools.openFiles(files);
    }
    // The tools, then the converter window and the player window, ready before the user asks.
    new AfterFirstPaint(shell.launch().launchWindow(), [&tools] {
        if (ToolSet* loaded = tools.load())
            loaded->prepareWindows();
        else
            QCoreApplication::exit(1);
    });
    const int status = app.exec();
    platform::setDialogService(nullptr);
    return status;
}
