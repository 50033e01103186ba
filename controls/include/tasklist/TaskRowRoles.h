#pragma once
// The data roles a task list model offers its row view (MyCollectionView and TaskRowDelegate).
// The converter's ConvertTaskListModel implements them; the views know nothing else of a task.
#include <Qt>

namespace tasklist {

enum TaskRowRole : int {
    ThumbnailRole = Qt::UserRole + 1, // QImage
    NameRole,                         // input file name
    DurationRole,                     // "h:mm:ss"
    SizeRole,                         // input size text
    InputInfoRole,                    // input resolution text
    OutNameRole,                      // output file name
    OutFormatRole,                    // output format name
    OutResolutionRole,                // output resolution text
    OutSizeRole,                      // output size estimate
    AudioTracksRole,                  // QStringList, last entry "No Audio"
    AudioTrackRole,                   // chosen audio track label
    SubtitleTracksRole,               // QStringList of display names
    SubtitleTrackRole,                // chosen subtitle label
    QualitiesRole,                    // QStringList
    QualityRole,                      // chosen quality
    ProfileRole,                      // output profile name
    ProfileImageRole,                 // QImage: the output profile's picture
    StatusRole,                       // status text ("Completed", "Error: ...", ...)
    ProgressRole,                     // int percent
    RunningRole,                      // bool: the row's job is in progress
    PausedRole,                       // bool: the row's job is paused
    CheckedRole,                      // bool: taken into the next run
    FailedRole,                       // bool: the last job failed or was stopped
};

} // namespace tasklist
