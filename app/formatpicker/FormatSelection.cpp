/*
 * Holds the chosen profile with its conversion options and records the choice in the settings
 * file. chooseFormat fills the profile, settles on a quality, saves and loads the options;
 * updateAndSaveQuality changes the quality alone and then does the same saving and loading. The
 * options are derived from the profile's file and quality, so they must be loaded again after
 * either changes.
 */
#include "FormatSelection.h"

#include "ImageLookup.h"
#include "Log.h"
#include "SettingsPlist.h"

#include <QFile>

#include <cstring>

namespace {

std::optional<int> toInt(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    // Blanks around the number are accepted, so " 3 " gives 3; "3a", an empty text or a number too
    // large for int gives nothing instead of 0.
    const int value = text->trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

FormatSelection::FormatSelection(QString profileDir, QString settingsFile)
    : m_profileDir(std::move(profileDir)), m_settingsFile(std::move(settingsFile)) {}

std::optional<FormatSelection::Remembered> FormatSelection::remembered() const {
    const std::optional<platform::SettingsPlist> settings =
        platform::SettingsPlist::read(m_settingsFile);
    if (!settings)
        return std::nullopt;
    const std::optional<int> category = toInt(settings->categoryIndex());
    const std::optional<int> format = toInt(settings->formatIndex());
    // A format index means something only within its category, so one missing or unreadable number
    // discards both.
    if (!category || !format)
        return std::nullopt;
    return Remembered{*category, *format};
}

void FormatSelection::rememberCategory(int category) {
    platform::SettingsPlist::update(m_settingsFile, [&](platform::SettingsPlist& settings) {
        settings.setCategoryIndex(QString::number(category));
    });
}

void FormatSelection::chooseFormat(const KNXFormat& format, int index) {
    std::optional<QString> lastQuality;
    platform::SettingsPlist::update(m_settingsFile, [&](platform::SettingsPlist& settings) {
        settings.setFormatIndex(QString::number(index));
        // Read before rememberLastFormat() below overwrites the stored quality with the one chosen
        // for this format.
        lastQuality = settings.lastSelectedQuality();
    });
    m_profile.setIniFile(format.formatCommand);
    m_profile.setProfileIcon(platform::imageNamed(format.formatImageStr));
    m_profile.setProfileName(format.formatName);
    m_profile.setStrProfileIcon(format.formatImageStr);
    m_arrayQualities = profileQualities(format.formatCommand);
    m_profile.setQualityArray(m_arrayQualities);
    // The last quality carries over when the new format has one of exactly the same name;
    // otherwise the first is taken. For a format without qualities value(0) gives an empty string
    // instead of reading past the end.
    if (lastQuality && m_arrayQualities.contains(*lastQuality))
        m_profile.setQuality(*lastQuality);
    else
        m_profile.setQuality(m_arrayQualities.value(0));
    rememberLastFormat();
    createTheConversionOption();
}

void FormatSelection::updateAndSaveQuality(const QString& quality) {
    m_profile.setQuality(quality);
    createTheConversionOption();
    rememberLastFormat();
}

void FormatSelection::createTheConversionOption() {
    // Starts from a fresh record so that nothing loaded for the previous profile or quality
    // carries over.
    m_option = ConversionOption{};
    const QByteArray iniPath = QFile::encodeName(m_profile.iniFile());
    const QByteArray section = m_profile.quality().toUtf8();
    if (!LoadConversionOption(section.constData(), &m_option, iniPath.constData()))
        platform::logWarning("The option record of " + iniPath.toStdString() +
                             " does not fit its fields");
    // The size leaves out the terminating zero that is copied along, so it must be strictly
    // smaller than the field: a field of n bytes takes a name of at most n - 1.
    const QByteArray icon = m_profile.strProfileIcon().toUtf8();
    // The icon name is refused rather than cut when it does not fit.
    if (icon.size() < static_cast<qsizetype>(sizeof m_option.ProfileIcon))
        std::memcpy(m_option.ProfileIcon, icon.constData(), static_cast<size_t>(icon.size()) + 1);
}

void FormatSelection::rememberLastFormat() {
    // With the profile folder "/data/profiles", the file "/data/profiles/a/b.ini" is stored as
    // "/a/b.ini"; a path outside the folder is stored whole.
    const QString iniFile = m_profile.iniFile();
    // The path below the profile folder, starting with "/".
    const QString relative =
        iniFile.startsWith(m_profileDir) ? iniFile.mid(m_profileDir.size()) : iniFile;
    platform::SettingsPlist::update(m_settingsFile, [&](platform::SettingsPlist& settings) {
        settings.setDefaultProfile(relative);
        settings.setDefaultProfileString(m_profile.profileName());
        settings.setDefaultIcon(m_profile.strProfileIcon());
        settings.setLastSelectedQuality(m_profile.quality());
    });
}
