/*
 * Sets the environment variables that SDL, the frei0r filters and fontconfig read, and tells
 * whether a display is configured. prepareProcessEnvironment has to run before those libraries
 * initialise and before other threads start, because setenv can race with getenv. The font set-up
 * is optional: if a step fails, FONTCONFIG_PATH stays as it was.
 */
#include "StartupEnvironment.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace startup {

namespace {

constexpr char kDebianFrei0rDir[] = "/usr/lib/x86_64-linux-gnu/frei0r-1";

// Loads the file into a separate configuration that is then destroyed, so the process's current
// fonts are not touched. FcTrue makes a missing file count as an error.
bool fontConfigLoads(const QString& file) {
    FcConfig* config = FcConfigCreate();
    if (!config)
        return false;
    const QByteArray path = QFile::encodeName(file);
    const bool loaded =
        FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.constData()), FcTrue);
    FcConfigDestroy(config);
    return loaded;
}

} // namespace

// The order is the search order: shipped filters, then the system folder, then the earlier value.
// Empty and repeated parts are dropped, so an earlier value equal to the system folder appears
// once.
QString frei0rPath(const QString& shippedFolder, const QString& previous) {
    QStringList parts;
    for (const QString& part : {shippedFolder, QString::fromLatin1(kDebianFrei0rDir), previous}) {
        if (!part.isEmpty() && !parts.contains(part))
            parts.append(part);
    }
    return parts.join(QLatin1Char(':'));
}

QString prepareFontConfig(const QString& dataFolder, const QString& templateFile) {
    if (dataFolder.isEmpty())
        return {};
    QFile source(templateFile);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QString folder = dataFolder + QStringLiteral("/fonts");
    const QString cache = folder + QStringLiteral("/fontsCache");
    if (!QDir().mkpath(cache))
        return {};
    QByteArray text = source.readAll();
    // The configuration is XML, so a path with "&" has to be written as "&amp;" or the file would
    // not parse.
    text.replace("@FONTS_CACHE_DIR@", cache.toHtmlEscaped().toUtf8());
    const QString file = folder + QStringLiteral("/fonts.conf");
    QSaveFile out(file);
    // QSaveFile replaces the old file only on commit, so a failed write leaves the previous
    // configuration in place.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return {};
    return fontConfigLoads(file) ? folder : QString();
}

void prepareProcessEnvironment() {
    // The last argument overwrites a value the user may have set.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const QString shippedFilters = platform::resourcesDir() + QStringLiteral("/filter");
    const QString frei0r = frei0rPath(shippedFilters, qEnvironmentVariable("FREI0R_PATH"));
    setenv("FREI0R_PATH", frei0r.toLocal8Bit().constData(), 1);
    const QString fonts = prepareFontConfig(
        platform::dataDir(), platform::resourcesDir() + QStringLiteral("/fonts/fonts.conf.in"));
    if (!fonts.isEmpty())
        setenv("FONTCONFIG_PATH", QFile::encodeName(fonts).constData(), 1);
}

bool hasDisplay() {
    // A variable that is set but empty counts as missing. A platform named in QT_QPA_PLATFORM,
    // such as "offscreen", is enough without a display server.
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace startup
