#pragma once
// Changes to one task's settings made from its row or the window: audio and subtitle track,
// quality, profile, copying another task's settings. Plain functions over EncodingTask, GUI
// thread; the output texts follow through outputtexts::refresh.
#include <QString>
#include <QStringList>

class EncodingTask;
struct ConversionOption;

namespace converter {

// The audio map of track index (0-based among the audio tracks): "0:a:N".
QString audioMapForTrack(int index);
// Chooses entry index of the task's audio list; the last entry ("No Audio") switches sound off.
// The size estimate follows either way.
void changeAudioTrack(EncodingTask& task, int index);

enum class SubtitleChoice { Applied, Refused };
// Chooses entry index of the subtitle lists: 0 "No Subtitle" clears the path; 1 is "Load
// Subtitle..." (use loadSubtitle); others take the listed file. A path longer than the record's
// field (255 bytes) is refused and the task keeps its previous subtitle.
SubtitleChoice changeSubtitleTrack(EncodingTask& task, int index);
// Adds a subtitle file chosen by the user and selects it (a file already listed is selected
// again without changing the lists); refused like above.
SubtitleChoice loadSubtitle(EncodingTask& task, const QString& path);

// Reloads the task's record for quality from its profile INI, keeping its own icon, source size,
// audio map and subtitle; refreshes the bit rate and output texts and gives it a unique name in
// folder.
void changeQuality(EncodingTask& task, const QString& quality, const QString& folder);
// Gives the task another profile (a profile pop-up's choice): its INI, name and icon, the
// first of qualities (the picker's list), the record of that section with the task's own
// source size, audio map and subtitle; when the profile has no such section, its first one.
void changeProfile(EncodingTask& task, const QString& iniFile, const QString& name,
                   const QString& iconName, const QStringList& qualities, const QString& folder);
// Copies reference's profile, quality and record into task, keeping task's own source values
// (size, audio bit rate, frame rate, audio map, subtitle) and deriving bDisableVideo from its
// own media; recomputes its output texts and name.
void refreshATask(EncodingTask& task, const EncodingTask& reference, const QString& folder);
// The edit button's state for the selected tasks' paths: with exactly one selected, enabled
// exactly when it is a timeline project (.ktpj, any letter case); otherwise as it was.
bool editButtonEnabled(const QStringList& selectedPaths, bool current);

} // namespace converter
