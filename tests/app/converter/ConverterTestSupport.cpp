/*
 * Supplies the converter tests with a Qt application, waits that keep the event loop turning,
 * simulated file drops, a generated clip with several audio tracks, and a hub that is already
 * running. The hub's helpers start work and then use waitUntil() to handle events until it is
 * done, so they belong on the thread that owns the application.
 */
#include "ConverterTestSupport.h"

#include "ConvertTaskListModel.h"
#include "Fixtures.h"
#include "RunControl.h"
#include "TaskIntake.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace convertertest {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

QApplication& application() {
    // QApplication keeps references to argc and argv, so they must live as long as it does. The
    // application itself is never deleted and serves all callers.
    static int argc = 1;
    static char name[] = "converter_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    application();
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before the time limit, so one that already holds succeeds without
    // any events being handled.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

bool dropFiles(QWidget& widget, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls); // text/uri-list
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    // As in a real drag, a widget that refuses the enter event never gets the drop.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &drop);
    return drop.isAccepted();
}

std::string videoWithLanguages(const std::vector<std::string>& languages) {
    std::vector<std::string> args = {"-f", "lavfi", "-i",
                                     "testsrc=size=160x120:rate=25:duration=1"};
    std::string name = "languages";
    for (size_t i = 0; i < languages.size(); ++i) {
        args.insert(args.end(), {"-f", "lavfi", "-i",
                                 "sine=frequency=" + std::to_string(300 + 100 * i) +
                                     ":sample_rate=44100:duration=1"});
        name += "-" + languages[i];
    }
    args.insert(args.end(), {"-map", "0:v"});
    // Input 0 is the picture, so language i comes from input i + 1 but is output audio stream i:
    // the second language is input 2 and stream 1.
    for (size_t i = 0; i < languages.size(); ++i)
        args.insert(args.end(), {"-map", std::to_string(i + 1) + ":a"});
    for (size_t i = 0; i < languages.size(); ++i)
        args.insert(args.end(), {"-metadata:s:a:" + std::to_string(i), "language=" + languages[i]});
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                             "-c:a", "aac", "-shortest"});
    return fixtures::generate(name + ".mkv", args);
}

StartedHub::StartedHub() {
    application();
    hub = std::make_unique<ConvertController>();
    hub->run();
}

StartedHub::~StartedHub() {
    hub.reset();
    // The font cache is built on a pool thread; it must not outlive the temporary home.
    if (const auto cache = ConvertController::fontCache(); cache.valid())
        cache.wait_for(std::chrono::seconds(60));
}

void StartedHub::addAndWait(const QStringList& paths) {
    hub->addFiles(paths);
    EXPECT_TRUE(waitUntil([this] { return hub->intake().pendingCount() == 0; }));
}

bool StartedHub::convertAndWait(int timeoutMs) {
    bool ended = false;
    // Connected before the start, so that even a run ending within StartConvert() is noticed.
    const auto connection = QObject::connect(&hub->runControl(), &RunControl::runFinished,
                                             [&ended](bool) { ended = true; });
    hub->StartConvert();
    const bool finished = waitUntil([&] { return ended; }, timeoutMs);
    // The lambda writes to a local variable; after a timeout, a run ending later must not reach
    // it.
    QObject::disconnect(connection);
    return finished;
}

} // namespace convertertest
