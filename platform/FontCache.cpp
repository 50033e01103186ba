/*
 * Finds the extra font folders and prepares fontconfig for them. The build runs on a configuration
 * of its own, released on return, while the folders are added to the process's current
 * configuration.
 */
#include "FontCache.h"

#include "Log.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform {

namespace {

struct ConfigDestroy {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

} // namespace

QStringList applicationFontDirs() {
    QStringList dirs;
    const QString userFonts =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/fonts");
    // The user's folder comes first; folders that do not exist are left out.
    for (const QString& dir : {userFonts, QStringLiteral("/usr/local/share/fonts")}) {
        if (QDir(dir).exists())
            dirs << dir;
    }
    return dirs;
}

bool buildFontCache(const QStringList& appFontDirs) {
    const std::unique_ptr<FcConfig, ConfigDestroy> config(FcInitLoadConfig());
    if (!config) {
        logWarning("Font configuration could not be loaded");
        return false;
    }
    const bool built = FcConfigBuildFonts(config.get()) == FcTrue;
    if (!built)
        logWarning("Font cache could not be built");
    for (const QString& dir : appFontDirs) {
        const QByteArray path = QFile::encodeName(dir);
        // The null configuration means fontconfig's current one, not the local one built above. A
        // folder that fails is logged and the rest are still tried.
        if (FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(path.constData())) !=
            FcTrue)
            logWarning("Font folder not added: " + dir.toStdString());
    }
    // Reports the build alone; a folder that was not added does not change it.
    return built;
}

} // namespace platform
