/*
 * Installs or upgrades the profile folder in the data folder. run() first repairs what an
 * interrupted run left, then builds the complete new folder in a staging folder beside the live
 * one: the template, then the user's own profiles, then a favourites group. Only a finished
 * staging folder is swapped in by renaming, so a failure before that leaves the live folder as it
 * was. The application version is stored last, which makes an upgrade that stopped early start
 * again on the next run.
 */
#include "ProfileInstaller.h"

#include "DialogService.h"
#include "IniFile.h"
#include "Localization.h"
#include "Log.h"
#include "NumberText.h"
#include "Paths.h"
#include "SettingsPlist.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char kWizardFile[] = "wizard.ini";
const char kCustomWizardFile[] = "wizard0.ini";
const char kCustomFolder[] = "custom";

bool exists(const QString& path) {
    return QFileInfo::exists(path);
}

// A path that does not exist counts as removed, since remove_all reports no error for it.
bool removeTree(const QString& path) {
    std::error_code error;
    fs::remove_all(fs::path(QFile::encodeName(path).toStdString()), error);
    return !error && !exists(path);
}

// The sizes are compared first, so contents are read only when they match. A file that cannot be
// opened counts as different.
bool sameFile(const QString& a, const QString& b) {
    QFile left(a);
    QFile right(b);
    if (!left.open(QIODevice::ReadOnly) || !right.open(QIODevice::ReadOnly))
        return false;
    return left.size() == right.size() && left.readAll() == right.readAll();
}

QString join(const QString& folder, const char* name) {
    return folder + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

ProfileInstaller::Environment ProfileInstaller::standardEnvironment() {
    Environment environment{platform::resourcesDir() + QStringLiteral("/profile"),
                            platform::dataDir(),
                            platform::applicationVersion(),
                            platform::SettingsPlist::standardPath(),
                            platform::UserDefaults::standard(),
                            nullptr,
                            {}};
    return environment;
}

bool ProfileInstaller::copyTree(const QString& from, const QString& to) {
    std::error_code error;
    fs::copy(fs::path(QFile::encodeName(from).toStdString()),
             fs::path(QFile::encodeName(to).toStdString()),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    return !error;
}

// Takes a single file or a folder. The check runs one way: each file of the original must be in
// the copy with equal bytes, while extra files and empty folders in the copy go unnoticed.
bool ProfileInstaller::sameTree(const QString& original, const QString& copy) {
    const QFileInfo info(original);
    if (info.isFile())
        return sameFile(original, copy);
    if (!info.isDir() || !QFileInfo(copy).isDir())
        return false;
    QDirIterator it(original, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(original);
    while (it.hasNext()) {
        const QString file = it.next();
        // The path below the original is looked up below the copy, so original/a/b.ini is compared
        // with copy/a/b.ini.
        if (!sameFile(file, copy + QLatin1Char('/') + base.relativeFilePath(file)))
            return false;
    }
    return true;
}

ProfileInstaller::ProfileInstaller(Environment environment) : m_env(std::move(environment)) {
    // An environment may bring its own copy function; copyTree is used when it has none.
    if (!m_env.copy)
        m_env.copy = &ProfileInstaller::copyTree;
}

QString ProfileInstaller::profileDir() const {
    return join(m_env.dataDir, "profile");
}
QString ProfileInstaller::stagingDir() const {
    return join(m_env.dataDir, "profile.new");
}
QString ProfileInstaller::oldDir() const {
    return join(m_env.dataDir, "profile.old");
}

void ProfileInstaller::fail(const QString& message) {
    platform::logError("Profile folder: " + message.toStdString());
    platform::DialogService& dialogs = m_env.dialogs ? *m_env.dialogs : platform::dialogService();
    dialogs.showMessage(platform::localized(QStringLiteral("Alert")), message,
                        platform::AlertStyle::Warning);
}

// The target is cleared before each attempt, because copying merges into an existing folder and
// remains of an earlier try would stay. After the last failed attempt the partial copy is removed
// too.
bool ProfileInstaller::copyVerified(const QString& from, const QString& to) {
    // A few attempts for a passing hiccup; more would only hold up the GUI thread.
    for (int attempt = 1; attempt <= kCopyAttempts; ++attempt) {
        if (exists(to) && !removeTree(to))
            return false;
        if (m_env.copy(from, to) && sameTree(from, to))
            return true;
        platform::logWarning("Copy attempt " + std::to_string(attempt) +
                             " failed: " + from.toStdString());
    }
    removeTree(to);
    return false;
}

// Has to run before run() looks at the profile folder, since putting the old folder back decides
// whether there is a folder to replace.
bool ProfileInstaller::recoverInterruptedRun() {
    const QString profile = profileDir();
    const QString old = oldDir();
    if (exists(old)) {
        if (!exists(profile)) {
            // Cut between the two moves of the swap: the old folder is the user's last one.
            if (!QDir().rename(old, profile))
                return false;
        } else if (!removeTree(old)) {
            // The swap finished; only the clean-up was cut. A stale copy is harmless.
            platform::logWarning("Old profile folder could not be removed");
        }
    }
    // A cut staging copy is incomplete and holds nothing that is not elsewhere.
    return !exists(stagingDir()) || removeTree(stagingDir());
}

// Replaces the template's wizard0.ini and custom folder in staging rather than merging with them,
// because copyVerified clears each target first. Both must copy, or the whole step fails.
bool ProfileInstaller::stageUserProfiles(const QString& fromFolder, const QString& staging) {
    for (const char* name : {kCustomWizardFile, kCustomFolder}) {
        if (!copyVerified(join(fromFolder, name), join(staging, name)))
            return false;
    }
    return true;
}

ProfileInstaller::Favourites ProfileInstaller::addFavouritesGroup(const QString& staging) {
    // One read and one atomic write: the three keys land together or not at all.
    auto wizard = ini::IniFile::load(QFile::encodeName(join(staging, kWizardFile)).toStdString());
    if (!wizard)
        return Favourites::NotWritten;
    if (wizard->value("Groups", "Group0"))
        return Favourites::AlreadyThere;
    // Stays 0 when the file has no readable GroupNum, so the first group makes it 1; a count of 4
    // becomes 5.
    int32_t groupCount = 0;
    wizard->readInt("Groups", "GroupNum", &groupCount);
    const bool written =
        wizard->setValue("Groups", "GroupNum", numbertext::formatInt(groupCount + 1)) &&
        wizard->setValue("Groups", "Group0", "Favorite") &&
        wizard->setValue("Groups", "Image0", "Favorite_16.png") && wizard->save();
    return written ? Favourites::Added : Favourites::NotWritten;
}

// Both moves are renames inside the data folder, so no file contents are copied. A cut between
// them leaves only the old folder and staging, the state recoverInterruptedRun repairs.
bool ProfileInstaller::swapInto(const QString& staging, bool replacing) {
    const QString profile = profileDir();
    QDir dir;
    if (!replacing)
        return dir.rename(staging, profile);
    if (!dir.rename(profile, oldDir()))
        return false;
    if (!dir.rename(staging, profile)) {
        // Puts the user's folder back, so a failed second move does not leave them without
        // profiles.
        dir.rename(oldDir(), profile);
        return false;
    }
    // The new folder is already in place, so a failed clean-up is logged and the swap still counts
    // as done.
    if (!removeTree(oldDir()))
        platform::logWarning("Old profile folder could not be removed");
    return true;
}

ProfileInstaller::Outcome ProfileInstaller::run() {
    const QString installFailed =
        platform::localized(QStringLiteral("The profile folder could not be installed."));
    const QString upgradeFailed = platform::localized(
        QStringLiteral("The profile folder could not be updated. Your profiles were kept."));
    if (m_env.dataDir.isEmpty() || !QDir().mkpath(m_env.dataDir) || !recoverInterruptedRun()) {
        fail(installFailed);
        return Outcome::Failed;
    }
    const QString profile = profileDir();
    const bool replacing = exists(profile);
    // The file and the folder count only as a pair; with one of them missing, the profile folder
    // is not used as a source of user files.
    const bool userHasOwn = replacing && exists(join(profile, kCustomWizardFile)) &&
                            exists(join(profile, kCustomFolder));
    // An older upgrade set the user's files aside in the data folder before removing the
    // profile folder; when it stopped half-way, those copies are the user's only ones. Files
    // the user has in the profile folder are newer and win; the copies are then left alone.
    const bool setAside = !userHasOwn && exists(join(m_env.dataDir, kCustomWizardFile)) &&
                          exists(join(m_env.dataDir, kCustomFolder));
    // Copies set aside force an upgrade even when the stored version matches, as they still have
    // to be brought back into the profile folder.
    if (replacing && !setAside && m_env.defaults.currentVersion() == m_env.appVersion)
        return Outcome::UpToDate;

    const QString failure = replacing || setAside ? upgradeFailed : installFailed;
    const QString staging = stagingDir();
    if (!copyVerified(m_env.templateDir, staging)) {
        fail(failure);
        return Outcome::Failed;
    }
    // Stays empty on a first installation, and on an upgrade where no complete pair of user files
    // was found; then the template goes in unchanged.
    const QString userSource = userHasOwn ? profile : (setAside ? m_env.dataDir : QString());
    if (!userSource.isEmpty()) {
        if (!stageUserProfiles(userSource, staging)) {
            removeTree(staging);
            fail(failure);
            return Outcome::Failed;
        }
    }
    const bool upgrading = replacing || setAside;
    // Added also stands for "nothing to do" when no user files are carried over, so the checks
    // below let the swap go ahead.
    const Favourites favourites =
        upgrading && !userSource.isEmpty() ? addFavouritesGroup(staging) : Favourites::Added;
    // The swap is not tried when the favourites group could not be written, so the live folder is
    // still untouched when staging is dropped.
    if (favourites == Favourites::NotWritten || !swapInto(staging, replacing)) {
        removeTree(staging);
        fail(failure);
        return Outcome::Failed;
    }
    if (favourites == Favourites::AlreadyThere) {
        // The template has its own favourites group: open the picker on the first category.
        platform::SettingsPlist::update(m_env.settingsFile, [](platform::SettingsPlist& settings) {
            settings.setCategoryIndex(QStringLiteral("1"));
        });
    }
    // The copies may go only now, when the swapped-in folder holds verified ones. If the run stops
    // before this, the next one finds the user's files in the profile folder and leaves the copies
    // alone.
    if (setAside) {
        removeTree(join(m_env.dataDir, kCustomWizardFile));
        removeTree(join(m_env.dataDir, kCustomFolder));
    }
    m_env.defaults.setCurrentVersion(m_env.appVersion);
    // Bringing back set-aside files counts as an upgrade even when there was no profile folder to
    // replace.
    return upgrading ? Outcome::Upgraded : Outcome::Installed;
}
