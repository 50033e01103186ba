/*
 * Works out where the program's resources, helpers, libraries and user data lie. The installed
 * folders are found relative to the executable, so the whole tree can be moved, and an environment
 * variable can replace each of them. None of these calls creates a folder or checks that the
 * result exists.
 */
#include "Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// The running executable's folder. QCoreApplication may not exist yet (or at all, in tests),
// so read /proc directly.
QString executableDir() {
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    // The link's target is the real executable; without /proc the working directory stands in.
    return exe.exists() ? QFileInfo(exe.symLinkTarget()).absolutePath() : QDir::currentPath();
}

// With the executable in /usr/bin, "../share/x" becomes /usr/share/x once cleanPath has folded the
// "..". A variable set to empty counts as unset.
QString dirFromEnvOr(const char* variable, const QString& relative) {
    const QString fromEnv = qEnvironmentVariable(variable);
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    return QDir::cleanPath(executableDir() + QLatin1Char('/') + relative);
}

} // namespace

QString resourcesDir() {
    return dirFromEnvOr("QK_RESOURCES_DIR", QStringLiteral("../share/quillomar-kinetta"));
}

QString helpersDir() {
    return dirFromEnvOr("QK_HELPERS_DIR", QStringLiteral("../libexec/quillomar-kinetta"));
}

QString librariesDir() {
    return dirFromEnvOr("QK_LIBRARIES_DIR", QStringLiteral("../lib/quillomar-kinetta"));
}

QString dataDir() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Returned empty, since appending the name would otherwise give a folder at the file system's
    // root.
    if (base.isEmpty())
        return {};
    return base + QLatin1Char('/') + applicationName();
}

QString moviesDir() {
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
}

QString applicationName() {
    return QStringLiteral("Quillomar Kinetta");
}

QString applicationVersion() {
    return QStringLiteral(QK_APP_VERSION);
}

} // namespace platform
