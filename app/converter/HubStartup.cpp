// The hub's start-up routine: settings, output folder, project folder, log, the player's event
// thread and the font cache.
#include "ConvertController.h"

#include "DestinationFolder.h"
#include "KNXCommonMethods.h"
#include "Log.h"
#include "Paths.h"
#include "ResourcePath.h"
#include "player.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>
#include <thread>

namespace {
std::shared_future<bool> gFontCache; // written once, under the start-up's once flag
} // namespace

std::shared_future<bool> ConvertController::fontCache() {
    return gFontCache;
}

int ConvertController::run() {
    if (m_started)
        return 0;
    m_started = true;
    m_destination->getApplicationConfig();
    m_destination->initDefaultOutputDir();
    m_destination->dropVanishedFolder();
    const QString projects = ResourcePath::tmpKtpjPath();
    if (!projects.isEmpty() && !QFileInfo(projects).isDir())
        QDir().mkpath(projects);
    platform::startFileLog(platform::dataDir());
    platform::logVerbose("App launch\nConvertController - run");
    // The player engine's permanent event thread (it never returns) and the font cache: once
    // per process, whichever hub starts first.
    static std::once_flag once;
    std::call_once(once, [] {
        platform::logVerbose("FFplay_init will be called");
        std::thread(FFplay_init).detach();
        platform::logVerbose("FFplay_init returns successfully");
        gFontCache = KNXCommonMethods::loadFontCache();
    });
    return 0;
}
