// The launch window as a user meets it, under X: files dropped as text/uri-list on the video
// conversion tile reach the real converter and convert; the tool animation's end frames; the
// frameless drag; and the pictures of the launch, About and rating windows.
#include "LaunchTestSupport.h"

#include "KNXAboutWindowController.h"
#include "Kudoset.h"
#include "LaunchShell.h"
#include "LaunchWindowController.h"
#include "MediaToolSet.h"
#include "QRKMainWindow.h"
#include "ShellMenus.h"
#include "ToolDispatch.h"
#include "ToolSet.h"
#include "ui_LaunchWindow.h"

#include "AppDelegate.h"
#include "ConvertController.h"
#include "ConvertTaskListModel.h"
#include "ConverterWindow.h"
#include "DesktopOpener.h"
#include "Fixtures.h"
#include "RunControl.h"
#include "Screenshot.h"
#include "ScriptedDialogService.h"
#include "TaskOutcome.h"
#include "TempHome.h"
#include "shell/GlobalControllers.h"
#include "window/QRKNExtensionWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace {

// Asks the condition first, so one that already holds returns at once and needs no event loop.
// Otherwise qWait() handles events for 20 ms between two looks, which lets timers, signals and
// animations go on. It gives false once the time is over.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// A file manager's drop: enter, then drop, of text/uri-list. True when the drop was accepted.
bool dropFiles(QWidget* target, const QStringList& paths) {
    // The format wants one URL per line, each ended by CR LF; toEncoded() percent-encodes
    // characters such as spaces.
    QByteArray list;
    for (const QString& path : paths)
        list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    QMimeData mime;
    mime.setData("text/uri-list", list);
    const QPoint centre = target->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A refused enter ends the drag, so no drop is sent to a widget that did not want it.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// The real hub and the launch window over it, in a fresh home.
struct RunningShell {
    RunningShell() {
        shell = std::make_unique<LaunchShell>();
        QString error;
        tools = MediaToolSet::create(*shell, &error);
        // A constructor cannot use ASSERT, so the failure is thrown and GoogleTest reports it. The
        // destructor body does not run in that case; only the members already built are destroyed.
        if (!tools)
            throw std::runtime_error("the tools did not start: " + error.toStdString());
        hub = &tools->hub();
    }
    ~RunningShell() {
        // The tools were created on the shell, so they go first. After that the global controller
        // pointer and the shared dispatch table are emptied, so that the next test does not meet
        // entries of objects that are gone.
        tools.reset();
        shell.reset();
        shell::setConvertController(nullptr);
        ToolDispatch::instance().clear();
        // Members are destroyed only after this body, so the temporary home still exists while the
        // future is waited for. valid() comes first because waiting on an empty future is
        // undefined, and the wait gives up after 60 seconds.
        if (const auto cache = ConvertController::fontCache(); cache.valid())
            cache.wait_for(std::chrono::seconds(60));
    }

    // The order matters: the application, the home and the scripted services are in place before
    // the constructor body creates the shell and the tools, and they are destroyed after them.
    launchtest::Application app;
    fixtures::TempHome home;
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService dialogScope{dialogs};
    platform::ScriptedDesktopOpener opener;
    platform::ScopedDesktopOpener openerScope{opener};
    std::unique_ptr<LaunchShell> shell;
    std::unique_ptr<MediaToolSet> tools;
    ConvertController* hub = nullptr;
};

TEST(LaunchWindow, FilesDroppedOnTheVideoTileConvertInTheConverter) {
    RunningShell running;
    LaunchWindowController& launch = running.shell->launch();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(launch.launchWindow()));
    EXPECT_EQ(running.hub->currentFunctionType(), 0);
    QWidget* converter = running.hub->window().widget();
    EXPECT_FALSE(converter->isVisible());

    // Nothing the converter takes: the window stays closed.
    EXPECT_TRUE(dropFiles(launch.tile(101), {q(fixtures::textFile())}));
    // Time for a window to appear wrongly; checking at once could pass too early.
    QTest::qWait(100);
    EXPECT_FALSE(converter->isVisible());
    EXPECT_EQ(running.hub->taskList().rowCount(), 0);
    // The recorder's tile and the greyed tiles take no drop at all.
    const QStringList media = {q(fixtures::videoWithAudio(1.0)), q(fixtures::videoOnly(1.0))};
    EXPECT_FALSE(dropFiles(launch.tile(114), media));
    EXPECT_FALSE(dropFiles(launch.tile(103), media));

    ASSERT_TRUE(dropFiles(launch.tile(101), media));
    // The rows may come after the drop has returned, so the test waits for both files.
    ASSERT_TRUE(waitUntil([&] { return running.hub->taskList().rowCount() == 2; }));
    EXPECT_EQ(running.hub->currentFunctionType(), 1);
    EXPECT_TRUE(converter->isVisible());

    // Connected before the start, so that even a run that ends very quickly is noticed.
    bool ended = false;
    QObject::connect(&running.hub->runControl(), &RunControl::runFinished,
                     [&ended](bool) { ended = true; });
    running.hub->StartConvert();
    // During the run a click on the tile only brings the converter forward.
    launch.clickEvent(101, launch.tile(101)); // the tile's click report
    EXPECT_EQ(running.hub->taskList().rowCount(), 2);
    // Real encoding takes longer than the default 20 seconds may allow, so this wait gets two
    // minutes.
    ASSERT_TRUE(waitUntil([&] { return ended; }, 120000));
    const QString folder = running.hub->destinationFolder();
    const QFileInfoList written = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    ASSERT_EQ(written.size(), 2) << folder.toStdString();
    for (const QFileInfo& file : written) {
        const std::string path = file.absoluteFilePath().toStdString();
        // The sources were made with a length of 1.0, and the limit of 0.5 leaves room for what a
        // codec or container adds or cuts.
        EXPECT_GT(fixtures::probeDuration(path), 0.5) << path;
        // An empty answer for v:0, the first video stream, would mean a file without a picture.
        EXPECT_FALSE(fixtures::probeValue(path, "v:0", "stream=codec_name").empty()) << path;
    }
}

TEST(LaunchWindow, ToolSlidesInWhereTheLaunchWindowStoodAndBack) {
    launchtest::Application app;
    fixtures::TempHome home;
    launchtest::StandInHub hub;
    // The hub is a local object behind a global pointer, so the pointer is reset at the end of the
    // test, before the hub goes out of scope.
    shell::setConvertController(&hub);
    ToolDispatch table;
    LaunchWindowController launch(table);
    QRKNExtensionWindow tool;
    tool.resize(800, 560);
    int closed = 0;
    QObject::connect(&tool, &QRKNExtensionWindow::windowClosed, [&] {
        ++closed;
        launch.closeLaunchWindow();
    });
    ToolEntry entry;
    // Plays the part of a tool: it takes function type 7, which the checks below read from the
    // hub, and slides in from the tile it is given as sender.
    entry.show = [&](QWidget* sender) {
        hub.setCurrentFunctionType(7);
        tool.showWindowAnimation(sender);
    };
    table.registerTool(107, entry);
    launch.launchWindow()->move(120, 80);
    launch.launchWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(launch.launchWindow()));
    // Read only after the window is exposed, because a window manager may place it elsewhere than
    // move() asked.
    const QRect start = launch.launchWindow()->geometry();

    launch.clickEvent(107, launch.tile(107)); // the tile's click report
    EXPECT_EQ(hub.functionType, 7);
    // Both streams are captured because the message may go to either. Capturing starts after the
    // first click, so the text found can only come from the second.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The tile's second click report while the first show still runs.
    launch.clickEvent(107, launch.tile(107));
    const std::string log =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    // The Chinese text says that the old animation has not finished yet.
    EXPECT_NE(log.find("老动画还未完成"), std::string::npos) << "a second show within 0.5 s";
    // At the end the tool has the launch window's top left corner as its own, and the launch
    // window is hidden.
    ASSERT_TRUE(waitUntil([&] { return !tool.isAnimating(); }));
    EXPECT_EQ(tool.geometry().topLeft(), start.topLeft());
    EXPECT_FALSE(launch.launchWindow()->isVisible());

    // Ctrl+W is a shortcut of the window: it needs the window active.
    tool.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tool));
    QTest::keyClick(&tool, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
    // closeLaunchWindow() is not expected to show anything, so the launch window must have been
    // brought back by the closing of the tool itself.
    EXPECT_EQ(launch.launchWindow()->geometry().topLeft(), start.topLeft());
    EXPECT_TRUE(launch.launchWindow()->isVisible());
    EXPECT_EQ(hub.functionType, 0);
    shell::setConvertController(nullptr);
}

TEST(LaunchWindow, FramelessDragStopsAtTheTopOfTheScreen) {
    launchtest::Application app;
    fixtures::TempHome home;
    ToolDispatch table;
    LaunchWindowController launch(table);
    QRKMainWindow* window = launch.launchWindow();
    ASSERT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    window->move(300, 200);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect available = window->screen()->availableGeometry();
    QWidget* title = launch.ui().titleView;
    const QPoint grip(400, 12);
    QTest::mousePress(title, Qt::LeftButton, {}, grip);
    // Built by hand so that it carries the held left button and a global position. From (300, 200)
    // the offset of (-500, -400) leads to (-200, -200): x stays at -200, while y is held at the
    // top of the available area.
    QMouseEvent up(QEvent::MouseMove, QPointF(grip + QPoint(-500, -400)),
                   QPointF(title->mapToGlobal(grip + QPoint(-500, -400))), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(title, &up);
    QTest::mouseRelease(title, Qt::LeftButton, {}, grip);
    EXPECT_EQ(window->pos().y(), available.top());
    EXPECT_EQ(window->pos().x(), 300 - 500) << "sideways off the screen is allowed";
}

TEST(Screenshot, Launch) {
    launchtest::Application app;
    fixtures::TempHome home;
    launchtest::StandInHub hub;
    shell::setConvertController(&hub);
    ToolDispatch table;
    // The tiles of the tools the application has.
    for (int tag : toolset::kTags) {
        // The empty handlers are enough: registering a tag is what enables its tile, and nothing
        // is clicked or dropped here.
        ToolEntry entry;
        entry.show = [](QWidget*) {};
        entry.drop = [](const QStringList&, QWidget*) {};
        table.registerTool(tag, entry);
    }
    LaunchWindowController launch(table);
    ShellMenus menus;
    launch.setMenuBar(menus.createMenuBar(launch.launchWindow()));
    // The pointer rests on the status line, which then shows its default text.
    launch.showLaunchWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(launch.launchWindow()));
    QTest::mouseMove(launch.ui().statusTextField);
    QTest::qWait(50);
    launch.mouseExitedEvent();
    const QImage picture = fixtures::screenshot(*launch.launchWindow(), "launch");
    // The picture is counted in device pixels. With a ratio of 2 it measures 2056 by 1424, which
    // divides back to 1028 by 712.
    EXPECT_EQ(picture.size() / picture.devicePixelRatio(), QSize(1028, 712));
    shell::setConvertController(nullptr);
}

TEST(Screenshot, About) {
    launchtest::Application app;
    KNXAboutWindowController about;
    // Checks nothing itself; the picture is the result.
    about.showWindow(nullptr);
    fixtures::screenshot(*about.window(), "about");
}

TEST(Screenshot, Rating) {
    launchtest::Application app;
    fixtures::TempHome home;
    QWidget converter;
    converter.resize(900, 600);
    converter.show();
    Kudoset::Environment environment;
    environment.defaultsFile = QString::fromStdString(home.path()) + "/defaults.ini";
    environment.mainWindow = [&] { return &converter; };
    // The clock is left at its default and the history is empty, so the first check that finds the
    // window asks. Declared after the window that becomes the parent of the alert, so it is
    // destroyed before it.
    Kudoset kudoset(environment);
    ASSERT_TRUE(waitUntil([&] { return kudoset.visibleAlert() != nullptr; }));
    fixtures::screenshot(*kudoset.visibleAlert(), "rating");
}

} // namespace
