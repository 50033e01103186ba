// qk_bench_addfiles FOLDER [ROUNDS]: the files of FOLDER into the converter's task list through
// the intake, against the reference work per file (ffprobe, then one ffmpeg thumbnail). While
// ours runs, a 2 ms timer on the GUI thread measures the longest gap in its event loop.
// Last line: "addfiles: ratio R (reference/ours), stall S ms".
#include "BenchSupport.h"
#include "ConvertController.h"
#include "ConvertTaskListModel.h"
#include "DestinationFolder.h"
#include "ScriptedDialogService.h"
#include "TaskIntake.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The user's data folders in a temporary home, so the benchmark touches nothing of the real one.
void useTemporaryHome(const QString& home) {
    // HOME becomes the folder itself and the others become lower-case subfolders, so XDG_DATA_HOME
    // points to home/xdg_data_home. The last argument, 1, replaces values that are already set.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QString path = QString::fromLatin1(name) == QLatin1String("HOME")
                                 ? home
                                 : home + "/" + QString::fromLatin1(name).toLower();
        setenv(name, path.toLocal8Bit().constData(), 1);
    }
}

struct Round {
    double seconds = 0;
    double stallMs = 0;
    int rows = 0;
};

// Clears the list first, so the row count at the end belongs to this round alone. The call returns
// when the intake has nothing pending, which makes the measured time cover the whole intake and
// not just the request.
Round addAll(ConvertController& hub, const QStringList& files) {
    hub.ClearAllInputVideos();
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    double stallMs = 0;
    QTimer ticker;
    ticker.setInterval(2);
    // The value is the time between two ticks, so the 2 ms interval is part of it: a loop that is
    // never held up shows about 2 ms, and a handler that blocks for 40 ms shows at least 40.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        stallMs = std::max(stallMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    clock.start();
    sinceTick.start();
    ticker.start();
    hub.addFiles(files);
    // Events must be run here, because the ticker fires from this thread's event loop.
    while (hub.intake().pendingCount() > 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    Round round;
    // Read before the ticker is stopped and the rows are counted, to keep both out of the time.
    round.seconds = clock.nsecsElapsed() / 1e9;
    ticker.stop();
    round.stallMs = stallMs;
    round.rows = hub.taskList().rowCount();
    return round;
}

// Both programs must succeed, and ffmpeg is not started when ffprobe fails. With -y every file can
// write over the same thumbnail.
bool reference(const std::string& path, const std::string& thumbnail) {
    return bench::runChild(
               {QK_FFPROBE_PROGRAM, "-v", "error", "-show_format", "-show_streams", path}) &&
           bench::runChild({QK_FFMPEG_PROGRAM, "-v", "error", "-y", "-i", path, "-frames:v", "1",
                            "-f", "image2", thumbnail});
}

} // namespace

int main(int argc, char** argv) {
    bench::FolderArguments arguments;
    if (!bench::parseFolderArguments(argc, argv, arguments))
        return 2;
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // The environment is changed before the application and the hub exist, so whatever they look
    // up from it is already the temporary home.
    useTemporaryHome(home.path());
    // The 0 keeps a platform the caller has chosen. Qt picks its platform plugin while
    // QApplication is constructed, so this cannot move below it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService dialogScope(dialogs);
    // Declared after the dialog service and its scope, so it is destroyed before them.
    ConvertController hub;
    hub.destination().getApplicationConfig();
    hub.destination().setFolder(home.path());

    QStringList files;
    for (const std::string& file : arguments.files)
        files.append(QString::fromStdString(file));
    const std::string thumbnail = home.filePath("thumbnail.png").toStdString();

    addAll(hub, files); // untimed: first-use costs
    std::vector<double> ours;
    std::vector<double> theirs;
    double stallMs = 0;
    for (int round = 0; round < arguments.rounds; ++round) {
        const Round added = addAll(hub, files);
        // A file that gives no row would make our side look faster than it is, so the run ends
        // without a ratio.
        if (added.rows != files.size()) {
            std::printf("addfiles: %d of %lld files became rows\n", added.rows,
                        static_cast<long long>(files.size()));
            return 1;
        }
        ours.push_back(added.seconds);
        stallMs = std::max(stallMs, added.stallMs);
        int failures = 0;
        theirs.push_back(bench::timeAll(
            arguments.files, [&](const std::string& path) { return reference(path, thumbnail); },
            failures));
        if (failures > 0) {
            std::printf("addfiles: the reference failed on %d files\n", failures);
            return 1;
        }
        std::printf("round %d: ours %.3f s, ffprobe + ffmpeg thumbnail %.3f s, stall %.1f ms\n",
                    round + 1, added.seconds, theirs.back(), added.stallMs);
    }
    hub.ClearAllInputVideos();
    // Reference over ours, so a larger number is better for us: medians of 3.0 s and 1.5 s give
    // 2.0. The stall is the worst of the timed rounds, not their median.
    const double ratio = bench::median(theirs) / bench::median(ours);
    std::printf("addfiles: ratio %.1f (reference/ours), stall %.0f ms\n", ratio, stallMs);
    return 0;
}
