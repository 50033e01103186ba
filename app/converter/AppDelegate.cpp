/*
 * Turns application events into calls on the converter hub, which it holds by reference. Launch
 * registers the hub globally and runs it before a first window is shown; opened files go to a
 * dispatcher hook if there is one, otherwise to the hub; termination removes the temporary
 * folders.
 */
#include "AppDelegate.h"

#include "ConvertController.h"
#include "ResourcePath.h"
#include "shell/GlobalControllers.h"
#include "shell/ToolTypes.h"

#include <QDir>

AppDelegate::AppDelegate(ConvertController& hub, QObject* parent) : QObject(parent), m_hub(hub) {}

void AppDelegate::applicationDidFinishLaunching() {
    shell::setConvertController(&m_hub);
    m_hub.run();
    if (m_usbWatcherStart)
        m_usbWatcherStart();
    m_hub.setCurrentFunctionType(FunctionTypeMediaPlayer);
    if (m_showFirstWindow)
        m_showFirstWindow();
    else
        m_hub.showVideoConvertWindow(nullptr);
}

bool AppDelegate::openFiles(const QStringList& paths) {
    // Tested before m_dispatch, so files that arrive during a run get the hub's refusal even when
    // a dispatcher is set.
    if (!paths.isEmpty() && m_hub.isRunning())
        return m_hub.openFile(paths); // refused, with the message
    if (m_dispatch) {
        m_dispatch(paths);
        return true;
    }
    if (paths.isEmpty()) {
        reopen();
        return true;
    }
    if (m_hub.currentFunctionType() == FunctionTypeScreenRecorder)
        return false; // the recorder takes no files
    return m_hub.openFile(paths);
}

void AppDelegate::reopen() {
    m_hub.showConvertWindow();
}

void AppDelegate::applicationWillTerminate() {
    for (const QString& folder :
         {ResourcePath::temporySubtitlePath(), ResourcePath::tmpKtpjPath()}) {
        // QDir takes an empty path as the current directory, which would then be the one removed.
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }
    if (m_normalizerCleanup)
        m_normalizerCleanup();
}
