/*
 * Prepares the environment variables that multimedia and font libraries read, and tells whether a
 * display is configured. prepareProcessEnvironment() sets the video driver, merges the filter
 * folders through frei0rPath() and points fontconfig at a folder written by prepareFontConfig().
 * It has to run before those libraries read their settings, since later changes may go unnoticed.
 */
#include "StartupEnvironment.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>

namespace startup {

namespace {

constexpr char kDebianFrei0rDir[] = "/usr/lib/x86_64-linux-gnu/frei0r-1";

// Parses the file into a separate configuration that is destroyed again, so the check leaves
// fontconfig's current configuration alone.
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

// Joins the folders in search order: shipped, system, then the previous value. Empty and repeated
// parts are skipped, so a previous value equal to the system folder adds nothing. A previous value
// that is itself a colon-separated list is compared and added as one part.
QString frei0rPath(const QString& shippedFolder, const QString& previous) {
    QStringList parts;
    for (const QString& part : {shippedFolder, QString::fromLatin1(kDebianFrei0rDir), previous}) {
        if (!part.isEmpty() && !parts.contains(part))
            parts.append(part);
    }
    return parts.join(QLatin1Char(':'));
}

// Returns the folder that holds a checked fonts.conf, or an empty string on any failure, in which
// case the caller leaves FONTCONFIG_PATH as it was.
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
    // The path goes into an XML file, so characters such as & must be escaped: "a&b" is written as
    // "a&amp;b".
    text.replace("@FONTS_CACHE_DIR@", cache.toHtmlEscaped().toUtf8());
    const QString file = folder + QStringLiteral("/fonts.conf");
    // Only a configuration that loaded is ever put in place, so one with the same text was
    // checked on an earlier start: checking parses the whole system configuration, too slow
    // to repeat at every start.
    if (QFile current(file); current.open(QIODevice::ReadOnly) && current.readAll() == text)
        return folder;
    const QString candidate = file + QStringLiteral(".new");
    QFile out(candidate);
    // The flush brings buffered write errors to light here, before the candidate is checked.
    const bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         out.write(text) == text.size() && out.flush();
    out.close();
    // The order matters: the candidate is written, then loaded, and only then renamed over the old
    // file. A failure at any step leaves the earlier fonts.conf untouched.
    if (!written || !fontConfigLoads(candidate) ||
        std::rename(QFile::encodeName(candidate).constData(),
                    QFile::encodeName(file).constData()) != 0) {
        QFile::remove(candidate);
        return {};
    }
    return folder;
}

void prepareProcessEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const QString shippedFilters = platform::resourcesDir() + QStringLiteral("/filter");
    const QString frei0r = frei0rPath(shippedFilters, qEnvironmentVariable("FREI0R_PATH"));
    setenv("FREI0R_PATH", frei0r.toLocal8Bit().constData(), 1);
    const QString fonts = prepareFontConfig(
        platform::dataDir(), platform::resourcesDir() + QStringLiteral("/fonts/fonts.conf.in"));
    if (!fonts.isEmpty())
        setenv("FONTCONFIG_PATH", QFile::encodeName(fonts).constData(), 1);
}

// A variable that is set but empty counts as missing. An explicit QT_QPA_PLATFORM is enough by
// itself, since a platform such as offscreen needs no display server.
bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace startup
