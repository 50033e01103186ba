#pragma once
// The format picker's choice handed to task creation: which profile file and quality, with the
// display name and icon. Every property is guarded by one lock, so a profile may be read on one
// thread while another sets it; copies take a consistent snapshot.
#include <QImage>
#include <QString>
#include <QStringList>

#include <mutex>

// The quality names of a profile INI file: its section names, at most ten, in file order; none
// when the file cannot be read.
QStringList profileQualities(const QString& iniPath);

class Profile {
public:
    Profile() = default;
    Profile(const Profile& other);
    Profile& operator=(const Profile& other);

    QString profileName() const { return read(m_profileName); }
    void setProfileName(QString value) { store(m_profileName, std::move(value)); }
    QString iniFile() const { return read(m_iniFile); }
    void setIniFile(QString value) { store(m_iniFile, std::move(value)); }
    QString quality() const { return read(m_quality); }
    void setQuality(QString value) { store(m_quality, std::move(value)); }
    QString strProfileIcon() const { return read(m_strProfileIcon); }
    void setStrProfileIcon(QString value) { store(m_strProfileIcon, std::move(value)); }
    QImage profileIcon() const { return read(m_profileIcon); }
    void setProfileIcon(QImage value) { store(m_profileIcon, std::move(value)); }
    QStringList qualityArray() const { return read(m_qualityArray); }
    void setQualityArray(QStringList value) { store(m_qualityArray, std::move(value)); }

private:
    template <typename T> T read(const T& field) const {
        const std::lock_guard guard(m_lock);
        return field;
    }
    template <typename T> void store(T& field, T value) {
        const std::lock_guard guard(m_lock);
        field = std::move(value);
    }

    mutable std::mutex m_lock; // guards every field below
    QString m_profileName;
    QString m_iniFile;
    QString m_quality;
    QString m_strProfileIcon;
    QImage m_profileIcon;
    QStringList m_qualityArray;
};
