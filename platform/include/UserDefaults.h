#pragma once
// The user defaults: small typed preferences kept in an INI file under the user's config folder
// ("<config location>/Quillomar Kinetta/defaults.ini"). Each call opens the store afresh, so
// instances are cheap and may be used from any thread; every write is flushed at once.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

class UserDefaults {
public:
    // The store of the current user, located when called.
    static UserDefaults standard();
    explicit UserDefaults(QString filePath);

    const QString& filePath() const { return m_filePath; }

    bool firstLaunch() const;
    void setFirstLaunch(bool value);
    QString lastAppVersion() const; // empty when absent
    void setLastAppVersion(const QString& value);
    QString currentVersion() const; // empty when absent
    void setCurrentVersion(const QString& value);
    bool applySettingsToAllFiles() const;
    void setApplySettingsToAllFiles(bool value);
    bool applyFiltersToAllFiles() const;
    void setApplyFiltersToAllFiles(bool value);
    bool fontConfigHaveCachedFonts() const;
    void setFontConfigHaveCachedFonts(bool value);
    // The address the blocked-format message names for technical support.
    QString supportEmail() const;
    QStringList appleLanguages() const;
    void setAppleLanguages(const QStringList& value);

    // Typed access to the option keys (kOpt* of UserDefaultsKeys.h). A flag or 0/1 choice
    // counts as set only when it holds YES or 1; numbers stored as text read as their value.
    bool optionFlag(const char* key) const;
    void setOptionFlag(const char* key, bool value);
    int optionInt(const char* key) const;
    void setOptionInt(const char* key, int value);
    float optionFloat(const char* key) const;
    void setOptionFloat(const char* key, float value);
    QString optionText(const char* key) const;
    void setOptionText(const char* key, const QString& value);
    QStringList optionList(const char* key) const;
    void setOptionList(const char* key, const QStringList& value);

    // For the key constants of UserDefaultsKeys.h and of the option working copy.
    bool contains(const char* key) const;
    QVariant value(const char* key, const QVariant& fallback = {}) const;
    void setValue(const char* key, const QVariant& value);
    void remove(const char* key);

private:
    QString m_filePath;
};

} // namespace platform
