#pragma once
// Save and Save As of the option forms, shared by the options dialog's hub concern and the
// settings pane: the record is written with the audio track map its profile section holds
// (a task's track choice never becomes part of a profile), and a failure is told to the user.
#include "ConversionOption.h"

#include <QString>

namespace options {

// Replaces the record's audio track map by the one section `section` of its profile INI holds;
// the record keeps its own when the file has no such section.
void keepProfileAudioMap(ConversionOption& toWrite, const QString& section);

// Writes the record (QualityName = the new name) as a new custom profile made from section
// `sourceQuality` of its profile; on success the record names the new file (ProfileIniPath,
// ProfileCommand) and keeps its own audio track map. True when saved.
bool saveRecordAsProfile(ConversionOption& record, const QString& sourceQuality);
// Writes the record into its own profile INI (section QualityName). True when saved.
bool saveRecordToProfile(const ConversionOption& record);

} // namespace options
