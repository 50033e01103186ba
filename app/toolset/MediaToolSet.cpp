#include "MediaToolSet.h"

#include "AppDelegate.h"
#include "ConvertController.h"
#include "ConverterAttachment.h"
#include "ConverterWindow.h"
#include "DeferredMediaPlayer.h"
#include "EncodingTask.h"
#include "LaunchShell.h"
#include "Log.h"
#include "MediaPlayerConcern.h"
#include "ToolDispatch.h"
#include "logsink/FfmpegLog.h"
#include "player.h"
#include "shell/ToolTypes.h"

#include <QCoreApplication>
#include <QTimer>

std::unique_ptr<MediaToolSet> MediaToolSet::create(LaunchShell& shell, QString* error) {
    // Before any media is opened: FFmpeg reads its log callback without a lock.
    logsink::routeFfmpegLogToSink();
    // SDL on the GUI thread, before the hub starts the player's event thread.
    char sdlError[512] = {};
    const int sdl = FFplay_startSdl(sdlError, sizeof sdlError);
    if (sdl < 0) {
        if (error)
            *error = QStringLiteral("Could not initialize SDL - %1")
                         .arg(QString::fromLocal8Bit(sdlError));
        return nullptr;
    }
    if (sdl > 0)
        platform::logWarning(std::string("No audio output: ") + sdlError);
    return std::unique_ptr<MediaToolSet>(new MediaToolSet(shell));
}

MediaToolSet::MediaToolSet(LaunchShell& shell)
    : m_hub(std::make_unique<ConvertController>()),
      m_delegate(std::make_unique<AppDelegate>(*m_hub)),
      m_player(std::make_unique<DeferredMediaPlayer>()) {
    attachConverter(shell, *m_hub, *m_delegate);
    shell.table().registerTool(LaunchToolTagMediaPlayer, m_player->toolEntry());
    // A double click in the converter's list plays that task's file in the media player.
    ConvertController& hub = *m_hub;
    DeferredMediaPlayer& player = *m_player;
    hub.setPlayHook([&hub, &player](EncodingTask* task) {
        player.concern().playSelectedFile(task->fullName(), hub.isRunning(), hub.window().widget());
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, m_delegate.get(),
                     &AppDelegate::applicationWillTerminate);
    m_delegate->applicationDidFinishLaunching();
}

MediaToolSet::~MediaToolSet() = default;

void MediaToolSet::openFiles(const QStringList& paths) {
    m_delegate->openFiles(paths);
}

void MediaToolSet::prepareWindows() {
    // One after the other, so input is taken in between.
    m_hub->prepareWindow();
    QTimer::singleShot(0, m_delegate.get(), [player = m_player.get()] { player->entry(); });
}
