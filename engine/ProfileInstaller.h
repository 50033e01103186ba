#pragma once
// Installs the per-user profile folder from the shipped template and upgrades it when the
// template's version changes, keeping the user's own profiles ("wizard0.ini" and "custom/").
//
// Every step is checked and nothing the user owns is removed before its replacement is
// complete: the template and the user's files are copied into "profile.new" beside the folder
// and verified; only then is the old folder moved to "profile.old", the new one moved into
// place and the old one removed. A failing copy is tried a few times, then the old folder stays
// as it was, the user is told, and the next start tries again. Left-overs of an interrupted
// earlier run (this one's or the older layout's copies set aside in the data folder) are
// recovered first.
#include "UserDefaults.h"

#include <QString>

#include <functional>

namespace platform {
class DialogService;
}

class ProfileInstaller {
public:
    // Copies a file or a whole folder; true when everything was copied.
    using CopyFunction = std::function<bool(const QString& from, const QString& to)>;

    struct Environment {
        QString templateDir;  // the shipped template folder
        QString dataDir;      // the per-user data folder
        QString appVersion;   // stored as "CurrentVersion" once installed
        QString settingsFile; // the settings property list
        platform::UserDefaults defaults;
        platform::DialogService* dialogs = nullptr; // nullptr: the installed service
        CopyFunction copy;                          // empty: copyTree
    };

    enum class Outcome { Installed, UpToDate, Upgraded, Failed };

    // The application's own folders, version and services.
    static Environment standardEnvironment();
    // Copies a file, or a folder with everything in it.
    static bool copyTree(const QString& from, const QString& to);
    // True when every file under `original` exists under `copy` with the same bytes.
    static bool sameTree(const QString& original, const QString& copy);

    static constexpr int kCopyAttempts = 3;

    explicit ProfileInstaller(Environment environment);
    Outcome run();

private:
    bool recoverInterruptedRun();
    bool copyVerified(const QString& from, const QString& to);
    bool stageUserProfiles(const QString& fromFolder, const QString& staging);
    enum class Favourites { Added, AlreadyThere, NotWritten };
    // Gives the staged wizard.ini the favourites group of the user's own profiles.
    Favourites addFavouritesGroup(const QString& staging);
    bool swapInto(const QString& staging, bool replacing);
    void fail(const QString& message);

    QString profileDir() const;
    QString stagingDir() const;
    QString oldDir() const;

    Environment m_env;
};
