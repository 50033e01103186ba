#pragma once
// Everything the slow stage of task creation learns about one file: the probe record and
// streams, the first-frame thumbnail, the audio track labels and the subtitle streams already
// extracted to .srt files. Made on a worker by MainController::probeTaskFile; the GUI thread
// then fills a task from it without touching the file again.
#include "fflib.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

struct TaskProbe {
    enum class Status {
        Ok = 0,
        NoExtension,   // refused without an alert
        BlockedFormat, // an input format the converter refuses
        NotMedia,      // does not probe, or probes with size 0
    };

    QString path;
    Status status = Status::NotMedia;
    // The alert the user must see when refused; empty title and message when there is none.
    QString alertTitle;
    QString alertMessage;
    QStringList alertButtons;

    MediaInfo info{};
    std::vector<StreamInfo> streams;
    QImage thumbnail;           // the first video frame, or the image named "audio"
    QStringList audioTracks;    // labels in stream order, without "No Audio"
    QStringList subtitlePaths;  // extracted .srt files, in stream order
    QStringList subtitleLabels; // display labels parallel to subtitlePaths

    bool ok() const { return status == Status::Ok; }
};
