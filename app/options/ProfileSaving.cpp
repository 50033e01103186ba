/*
 * Both saves work on a copy of the record whose audio track map is first replaced by the one
 * stored in the profile. Save As then gives the caller the copy as the writer left it, while Save
 * leaves the caller's record untouched.
 */
#include "ProfileSaving.h"

#include "CustomProfileWriter.h"

#include <cstring>

namespace options {

void keepProfileAudioMap(ConversionOption& toWrite, const QString& section) {
    // Loaded into a scratch record, so that only the map reaches toWrite and the stored settings
    // do not overwrite the edited ones.
    ConversionOption own = toWrite;
    const QByteArray name = section.toUtf8();
    if (LoadConversionOption(name.constData(), &own, toWrite.ProfileIniPath))
        std::memcpy(toWrite.cAudioMap, own.cAudioMap, sizeof toWrite.cAudioMap);
}

bool saveRecordAsProfile(ConversionOption& record, const QString& sourceQuality) {
    ConversionOption toWrite = record;
    keepProfileAudioMap(toWrite, sourceQuality);
    const ProfileWriteResult result = CustomProfileWriter().saveAsProfile(toWrite);
    if (!result.ok) {
        CustomProfileWriter::reportFailure(result);
        return false;
    }
    // The task's own map goes back into the copy before the copy replaces the record; otherwise
    // the profile's map would end up in the task.
    std::memcpy(toWrite.cAudioMap, record.cAudioMap, sizeof toWrite.cAudioMap);
    record = toWrite;
    return true;
}

bool saveRecordToProfile(const ConversionOption& record) {
    ConversionOption toWrite = record;
    keepProfileAudioMap(toWrite, QString::fromUtf8(record.QualityName));
    const ProfileWriteResult result = CustomProfileWriter::saveProfile(toWrite);
    if (!result.ok)
        CustomProfileWriter::reportFailure(result);
    return result.ok;
}

} // namespace options
