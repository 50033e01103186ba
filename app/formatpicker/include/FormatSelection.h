#pragma once
// What the picker's choice amounts to, without a window: the current profile (file, name,
// icon, quality, quality list), the option record of profile and quality, and the settings
// property list keys that remember the choice (categoryIndex, formatIndex, DefaultProfile,
// DefaultProfileString, DefaultIcon, LastSelectedQuality). Writes go through
// SettingsPlist::update, so nothing is written when the settings file cannot be read.
#include "ConversionOption.h"
#include "KNXFormat.h"
#include "Profile.h"

#include <QString>
#include <QStringList>

#include <optional>

class FormatSelection {
public:
    // profileDir: the installed profile folder; settingsFile: the settings property list.
    FormatSelection(QString profileDir, QString settingsFile);

    const Profile& profile() const { return m_profile; }
    const ConversionOption& option() const { return m_option; }
    QStringList arrayQualities() const { return m_arrayQualities; }
    const QString& settingsFile() const { return m_settingsFile; }

    // The remembered category and format, when both are stored and are integers.
    struct Remembered {
        int categoryIndex = 0;
        int formatIndex = 0;
    };
    std::optional<Remembered> remembered() const;

    void rememberCategory(int category);
    // Format `index` of the shown category was chosen: it becomes the profile, its sections the
    // qualities (the remembered quality when the profile has it, else the first); the option
    // record is reloaded and the choice remembered.
    void chooseFormat(const KNXFormat& format, int index);
    // The profile's quality becomes `quality`; the option record is reloaded and remembered.
    void updateAndSaveQuality(const QString& quality);

private:
    void createTheConversionOption();
    void rememberLastFormat();

    QString m_profileDir;
    QString m_settingsFile;
    Profile m_profile;
    QStringList m_arrayQualities;
    ConversionOption m_option{};
};
