#pragma once
// The settings property list: one dictionary in "Quillomar Kinetta.plist" in the data folder.
// A writer reads the whole dictionary, changes keys and writes the whole file back atomically.
// Keys this class does not know are kept as they were read. Not shared between threads.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class SettingsPlist {
public:
    // The settings file of the current data folder (empty path when there is none).
    static QString standardPath();
    // Reads the file; nothing when it is missing or not a property-list dictionary.
    static std::optional<SettingsPlist> read(const QString& path);
    // Read, change, write back whole. Does nothing and answers false when the file cannot be
    // read; false also when the write fails.
    static bool update(const QString& path, const std::function<void(SettingsPlist&)>& change);
    // Writes an empty dictionary (used when the file is missing or unreadable).
    static bool writeEmpty(const QString& path);

    SettingsPlist();
    ~SettingsPlist();
    SettingsPlist(SettingsPlist&&) noexcept;
    SettingsPlist& operator=(SettingsPlist&&) noexcept;

    // Atomic whole-file write (XML property list).
    bool write(const QString& path) const;

    std::optional<QString> destination() const;
    void setDestination(const QString& value);
    std::optional<QByteArray> securityScopedBookmark() const;
    void setSecurityScopedBookmark(const QByteArray& value);
    std::optional<QString> sendToITunes() const;
    void setSendToITunes(const QString& value);
    std::optional<QString> categoryIndex() const;
    void setCategoryIndex(const QString& value);
    std::optional<QString> formatIndex() const;
    void setFormatIndex(const QString& value);
    std::optional<QString> lastSelectedQuality() const;
    void setLastSelectedQuality(const QString& value);
    std::optional<QString> defaultProfile() const;
    void setDefaultProfile(const QString& value);
    std::optional<QString> defaultProfileString() const;
    void setDefaultProfileString(const QString& value);
    std::optional<QString> defaultIcon() const;
    void setDefaultIcon(const QString& value);

    // For the key constants of SettingsKeys.h. A key holding another type reads as nothing.
    std::optional<QString> string(const char* key) const;
    void setString(const char* key, const QString& value);
    std::optional<QByteArray> data(const char* key) const;
    void setData(const char* key, const QByteArray& value);
    void remove(const char* key);

private:
    struct PlistFree {
        void operator()(void* node) const;
    };
    std::unique_ptr<void, PlistFree> m_dict;
};

} // namespace platform
