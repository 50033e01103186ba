#pragma once
// Writes an option record as a new custom profile: its own INI file in the "custom" folder of
// the profile folder (x.ini, then x1.ini, ...), with one section named after the record's
// QualityName, and a button in the favourite group of the wizard files. The profile INI is
// written first and the wizard files only after it succeeded, so no button ever names a missing
// file; each file is replaced atomically, so a failure leaves earlier files intact.
#include "ConversionOption.h"

#include <QString>

namespace options {

struct ProfileWriteResult {
    bool ok = false;
    QString file;   // the file that could not be made or written
    QString reason; // the system's reason
};

class CustomProfileWriter {
public:
    // The folders of the current data folder (ResourcePath).
    CustomProfileWriter();
    CustomProfileWriter(QString customFolder, QString wizardPath, QString favouritesWizardPath);

    // Saves `record` (whose QualityName is the new name) as a custom profile; on success its
    // ProfileIniPath and ProfileCommand name the new file. On failure the record keeps its
    // paths.
    ProfileWriteResult saveAsProfile(ConversionOption& record) const;
    // Writes the record into its own profile INI (ProfileIniPath, section QualityName).
    static ProfileWriteResult saveProfile(const ConversionOption& record);

    // The alert of a failed write: title "Error", the file and the reason.
    static void reportFailure(const ProfileWriteResult& result);

private:
    ProfileWriteResult addFavouriteButton(const ConversionOption& record) const;
    ProfileWriteResult addFavouriteGroup() const;

    QString m_customFolder;
    QString m_wizardPath;
    QString m_favouritesWizardPath;
};

} // namespace options
