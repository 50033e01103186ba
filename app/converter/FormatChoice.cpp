/*
 * Supplies a profile and its conversion options, from the picker while its profile names an ini
 * file and otherwise from a fallback described in Launchdef.ini. Both getters make the same test,
 * so two calls with no picker change between them draw on one source. The fallback is read on
 * first need and kept in members.
 */
#include "FormatChoice.h"

#include "KNXFormatViewController.h"
#include "ResourcePath.h"
#include "libini.h"

#include "ImageLookup.h"

#include <QFile>

namespace {

QString iniText(const QString& file, const char* section, const char* key) {
    char value[512] = {};
    const QByteArray path = QFile::encodeName(file);
    // Any result other than 1 counts as not found and gives an empty string. The path goes in
    // using the file system's encoding, while the value comes back as UTF-8.
    if (SearchCfgString(path.constData(), section, key, value, sizeof value) != 1)
        return {};
    return QString::fromUtf8(value);
}

} // namespace

FormatChoice::FormatChoice(const KNXFormatViewController& picker) : m_picker(picker) {}

const Profile& FormatChoice::profile() {
    if (!m_picker.profile().iniFile().isEmpty())
        return m_picker.profile();
    loadFallback();
    return m_fallbackProfile;
}

const ConversionOption& FormatChoice::option() {
    if (!m_picker.profile().iniFile().isEmpty())
        return m_picker.option();
    loadFallback();
    return m_fallbackOption;
}

void FormatChoice::loadFallback() {
    if (m_fallbackLoaded)
        return;
    // Set before reading, so a failed attempt is not repeated and the fallback stays empty.
    m_fallbackLoaded = true;
    const QString profileDir = ResourcePath::profileDir();
    const QString launch = profileDir + QStringLiteral("/Launchdef.ini");
    const QString relative = iniText(launch, "LaunchDef", "DefaultProfile");
    if (relative.isEmpty())
        return;
    const QString ini = profileDir + QLatin1Char('/') + relative;
    const QStringList qualities = {QStringLiteral("High"), QStringLiteral("Standard"),
                                   QStringLiteral("Low")};
    m_fallbackProfile.setIniFile(ini);
    m_fallbackProfile.setProfileName(iniText(launch, "LaunchDef", "DefaultProfileString"));
    m_fallbackProfile.setStrProfileIcon(iniText(launch, "LaunchDef", "DefaultIcon"));
    m_fallbackProfile.setProfileIcon(platform::imageNamed(m_fallbackProfile.strProfileIcon()));
    m_fallbackProfile.setQualityArray(qualities);
    m_fallbackProfile.setQuality(qualities.first());
    // Must name the same quality as the first entry of the list above, or the options would not
    // match the quality shown in the profile.
    LoadConversionOption("High", &m_fallbackOption, QFile::encodeName(ini).constData());
}
