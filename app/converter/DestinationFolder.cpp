/*
 * Holds the current output folder in memory, backs it with the settings property list and
 * announces changes through folderChanged. Start-up builds on m_folder step by step: the settings
 * are read, a first launch gets its default folder, and a folder that is gone is dropped. Later
 * changes come through the panel or setFolder, and ensureUsable is the gate for callers that need
 * an existing folder before they write.
 */
#include "DestinationFolder.h"

#include "DesktopOpener.h"
#include "DialogService.h"
#include "KNXCommonMethods.h"
#include "Localization.h"
#include "Log.h"
#include "Paths.h"
#include "SettingsPlist.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using platform::localized;

namespace {

// Keeps an unreadable settings file beside the new one instead of overwriting it.
void setAsideUnreadable(const QString& path) {
    // Tries ".bad", then ".bad1", ".bad2" and so on until a name is free, so copies kept earlier
    // are not replaced.
    QString aside = path + QStringLiteral(".bad");
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".bad%1").arg(n);
    if (QFile::rename(path, aside))
        platform::logWarning("The settings file could not be read; it was kept as " +
                             aside.toStdString());
}

bool folderExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

DestinationFolder::DestinationFolder(QObject* parent) : QObject(parent) {}

void DestinationFolder::getApplicationConfig() {
    const QString previous = m_folder;
    const QString path = platform::SettingsPlist::standardPath();
    if (const auto settings = platform::SettingsPlist::read(path)) {
        m_folder = settings->destination().value_or(QString());
        const auto send = settings->sendToITunes();
        // A missing value counts as on; a stored value is on only when it is exactly "1".
        m_sendToITunes = !send || *send == QLatin1String("1");
    } else {
        m_folder.clear();
        // A failed read means either a missing or an unreadable file. Only one that exists has to
        // be moved aside, and that must happen before the empty file is written to the same path.
        if (QFileInfo::exists(path))
            setAsideUnreadable(path);
        if (!path.isEmpty() && QDir().mkpath(QFileInfo(path).absolutePath()))
            platform::SettingsPlist::writeEmpty(path);
    }
    KNXCommonMethods::isLastestVersionProfile();
    KNXCommonMethods::initializeSettings();
    // A window made before the settings were read shows the stored folder too.
    if (m_folder != previous)
        emit folderChanged(m_folder);
}

void DestinationFolder::initDefaultOutputDir() {
    platform::UserDefaults defaults = platform::UserDefaults::standard();
    // Despite its name, a true flag means the first launch has already been completed.
    if (defaults.firstLaunch())
        return;
    const QString videos = platform::moviesDir();
    if (videos.isEmpty())
        return;
    const QString folder = videos + QLatin1Char('/') + platform::applicationName();
    if (!QDir().mkpath(folder) || !folderExists(folder)) {
        platform::dialogService().showMessage(
            localized(QStringLiteral("alert")),
            localized(QStringLiteral("The output folder could not be created:")) +
                QStringLiteral(" ") + folder);
        return; // kFirstLaunch stays off: the next start tries again
    }
    // Memory, signal and flag change only after the folder has been stored. If storing fails, the
    // flag stays off and the next start goes through these steps again.
    if (!store(folder))
        return;
    m_folder = folder;
    emit folderChanged(m_folder);
    defaults.setFirstLaunch(true);
}

// Only the copy in memory is cleared. The settings keep the path, so a folder on a drive that was
// merely unmounted is found again at a later start.
void DestinationFolder::dropVanishedFolder() {
    if (!m_folder.isEmpty() && !folderExists(m_folder)) {
        m_folder.clear();
        emit folderChanged(m_folder);
    }
}

bool DestinationFolder::store(const QString& folder) {
    return platform::SettingsPlist::update(
        platform::SettingsPlist::standardPath(),
        [&folder](platform::SettingsPlist& settings) { settings.setDestination(folder); });
}

void DestinationFolder::setFolder(const QString& folder) {
    if (!folder.isEmpty())
        store(folder);
    m_folder = folder;
    emit folderChanged(m_folder);
}

bool DestinationFolder::select(QWidget*) {
    platform::FilePanelRequest request;
    request.title = localized(QStringLiteral("Save location"));
    request.prompt = localized(QStringLiteral("Choose"));
    request.message = localized(QStringLiteral("Choose a location to save the output file"));
    request.directory = m_folder;
    request.canChooseFiles = false;
    request.canChooseDirectories = true;
    request.canCreateDirectories = true;
    const QStringList chosen = platform::dialogService().runOpenPanel(request);
    // A cancelled panel gives an empty list, and the current folder then stays as it is.
    if (chosen.isEmpty() || !folderExists(chosen.first()))
        return false;
    // Cleaning removes redundant parts before the path is stored: "/data/out/../video/" becomes
    // "/data/video".
    setFolder(QDir::cleanPath(chosen.first()));
    return true;
}

bool DestinationFolder::open() const {
    return folderExists(m_folder) && platform::desktopOpener().openPath(m_folder);
}

// A vanished path is cleared before the panel opens, so cancelling leaves no folder set instead of
// a dead one.
bool DestinationFolder::ensureUsable(QWidget* parent) {
    if (folderExists(m_folder))
        return true;
    if (!m_folder.isEmpty()) {
        m_folder.clear();
        emit folderChanged(m_folder);
    }
    return select(parent);
}
