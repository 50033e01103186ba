#pragma once
// The per-user folder paths. Each is built on every call from the data folder
// (platform::dataDir()); each is empty when there is no data folder.
#include <QString>

class ResourcePath {
public:
    static QString resoucesPath();            // the data folder
    static QString profileDir();              // data folder/profile
    static QString profileIniDir();           // profile/ini
    static QString profileWizardPath();       // profile/wizard.ini
    static QString customProfileIniDir();     // profile/custom
    static QString customProfileWizardPath(); // profile/wizard0.ini
    static QString temporySubtitlePath();     // data folder/Subtitle
    static QString tmpKtpjPath();             // data folder/ktpj
    // The first of the user's preferred languages: the stored list, else the desktop's.
    static QString getPreferredLanguage();
};
