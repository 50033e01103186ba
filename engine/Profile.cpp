/*
 * Reads a profile's quality names from the section names of its ini file and copies profiles under
 * the locks of both objects.
 */
#include "Profile.h"

#include "libini.h"

#include <QFile>

QStringList profileQualities(const QString& iniPath) {
    char names[kIniMaxSections][kIniSectionNameSize] = {};
    const int count = GetAllSetions(QFile::encodeName(iniPath).constData(), names);
    QStringList qualities;
    for (int i = 0; i < count; ++i)
        qualities << QString::fromUtf8(names[i]);
    return qualities;
}

// Goes through the assignment so that the source is read under its lock; the mutex itself is not
// copied.
Profile::Profile(const Profile& other) {
    *this = other;
}

Profile& Profile::operator=(const Profile& other) {
    // Without this test a self-assignment would try to lock the same mutex twice.
    if (this == &other)
        return *this;
    // scoped_lock takes both without deadlock even when two copies run in opposite directions.
    std::scoped_lock guard(m_lock, other.m_lock);
    m_profileName = other.m_profileName;
    m_iniFile = other.m_iniFile;
    m_quality = other.m_quality;
    m_strProfileIcon = other.m_strProfileIcon;
    m_profileIcon = other.m_profileIcon;
    m_qualityArray = other.m_qualityArray;
    return *this;
}
