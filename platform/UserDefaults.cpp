/*
 * Reads and writes preferences through a QSettings object that lives for one call only, so the
 * file path is the sole state of an instance. The named accessors and the option methods go
 * through value() and setValue(). Option numbers are parsed from text, because an INI file does
 * not keep the type of a plain value: a stored number may come back as a string.
 */
#include "UserDefaults.h"

#include "Paths.h"
#include "UserDefaultsKeys.h"

#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace keys = defaults_keys;

UserDefaults UserDefaults::standard() {
    // QSettings caches its own user folder once per process; naming the file ourselves keeps
    // the store where the XDG variables point at the time of the call.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return UserDefaults(config + QLatin1Char('/') + applicationName() +
                        QStringLiteral("/defaults.ini"));
}

UserDefaults::UserDefaults(QString filePath) : m_filePath(std::move(filePath)) {}

bool UserDefaults::contains(const char* key) const {
    const QSettings store(m_filePath, QSettings::IniFormat);
    return store.contains(QLatin1String(key));
}

// A missing file or key gives fallback. With the default one, an invalid QVariant, the typed
// readers end at an empty text or list, false or zero.
QVariant UserDefaults::value(const char* key, const QVariant& fallback) const {
    const QSettings store(m_filePath, QSettings::IniFormat);
    return store.value(QLatin1String(key), fallback);
}

void UserDefaults::setValue(const char* key, const QVariant& value) {
    QSettings store(m_filePath, QSettings::IniFormat);
    store.setValue(QLatin1String(key), value);
    // Writes the change out before returning instead of leaving it to a later event loop pass or
    // the destructor.
    store.sync();
}

void UserDefaults::remove(const char* key) {
    QSettings store(m_filePath, QSettings::IniFormat);
    store.remove(QLatin1String(key));
    store.sync();
}

bool UserDefaults::firstLaunch() const {
    return value(keys::kFirstLaunch, false).toBool();
}
void UserDefaults::setFirstLaunch(bool value) {
    setValue(keys::kFirstLaunch, value);
}
QString UserDefaults::lastAppVersion() const {
    return value(keys::kLastAppVersion).toString();
}
void UserDefaults::setLastAppVersion(const QString& value) {
    setValue(keys::kLastAppVersion, value);
}
QString UserDefaults::currentVersion() const {
    return value(keys::kCurrentVersion).toString();
}
void UserDefaults::setCurrentVersion(const QString& value) {
    setValue(keys::kCurrentVersion, value);
}
bool UserDefaults::applySettingsToAllFiles() const {
    return value(keys::kApplySettingsToAllFiles, false).toBool();
}
void UserDefaults::setApplySettingsToAllFiles(bool value) {
    setValue(keys::kApplySettingsToAllFiles, value);
}
bool UserDefaults::applyFiltersToAllFiles() const {
    return value(keys::kApplyFiltersToAllFiles, false).toBool();
}
void UserDefaults::setApplyFiltersToAllFiles(bool value) {
    setValue(keys::kApplyFiltersToAllFiles, value);
}
bool UserDefaults::fontConfigHaveCachedFonts() const {
    return value(keys::kFontConfigHaveCachedFonts, false).toBool();
}
void UserDefaults::setFontConfigHaveCachedFonts(bool value) {
    setValue(keys::kFontConfigHaveCachedFonts, value);
}
// Has no setter here: the built-in address applies unless the file holds the key.
QString UserDefaults::supportEmail() const {
    return value(keys::kSupportEmail, QStringLiteral("support@quillomar-kinetta.org")).toString();
}

QStringList UserDefaults::appleLanguages() const {
    return value(keys::kAppleLanguages).toStringList();
}
void UserDefaults::setAppleLanguages(const QStringList& value) {
    setValue(keys::kAppleLanguages, value);
}

// Compares the trimmed text, ignoring letter case: " yes " and "True" count as set, while "2",
// "on" and an absent key do not.
bool UserDefaults::optionFlag(const char* key) const {
    const QString text = value(key).toString().trimmed();
    return text == QLatin1String("1") ||
           text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
}
void UserDefaults::setOptionFlag(const char* key, bool value) {
    // Stored as a number so that optionInt() can read the flag too; the text "true" would give 0
    // there.
    setValue(key, value ? 1 : 0);
}
// Parses a double and cuts off the fraction, so "2.9" gives 2 and "-1.7" gives -1; text that is no
// number gives 0.
int UserDefaults::optionInt(const char* key) const {
    // Numbers go through the C-locale text form, whatever the process locale.
    return static_cast<int>(value(key).toString().trimmed().toDouble());
}
void UserDefaults::setOptionInt(const char* key, int value) {
    setValue(key, QString::number(value));
}
float UserDefaults::optionFloat(const char* key) const {
    return value(key).toString().trimmed().toFloat();
}
void UserDefaults::setOptionFloat(const char* key, float value) {
    // Fixed notation with six decimals: 0.25 is stored as "0.250000", and 0.0000001 as "0.000000",
    // which reads back as zero.
    setValue(key, QString::number(value, 'f', 6));
}
QString UserDefaults::optionText(const char* key) const {
    return value(key).toString();
}
void UserDefaults::setOptionText(const char* key, const QString& value) {
    setValue(key, value);
}
// A list of one entry may come back from the file as a plain string; toStringList() makes it a
// one-entry list again.
QStringList UserDefaults::optionList(const char* key) const {
    return value(key).toStringList();
}
void UserDefaults::setOptionList(const char* key, const QStringList& value) {
    setValue(key, value);
}

} // namespace platform
