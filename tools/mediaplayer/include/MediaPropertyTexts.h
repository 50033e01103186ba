#pragma once
// The eight property texts of a probed file, as the properties window and the media player's
// information labels show them: codecs, "25.00 fps", "640 * 480", "4 : 3" / "16 : 9" / "1.2500",
// channels, "44100 Hz" and "128 kbps".
#include "fflib.h"

#include <QString>

#include <functional>

class QObject;

struct MediaPropertyTexts {
    QString videoCodec;
    QString frameRate;
    QString resolution;
    QString videoAspectRatio;
    QString audioCodec;
    QString channels;
    QString sampleRate;
    QString audioBitRate;
};

MediaPropertyTexts mediaPropertyTexts(const MediaInfo& info);
// Puts the texts into a form's eight value labels (the properties window and the media player
// name them alike).
template <typename Form> void showMediaPropertyTexts(Form& form, const MediaPropertyTexts& t) {
    form.videoCodec->setText(t.videoCodec);
    form.frameRate->setText(t.frameRate);
    form.resolution->setText(t.resolution);
    form.videoAspectRatio->setText(t.videoAspectRatio);
    form.audioCodec->setText(t.audioCodec);
    form.channels->setText(t.channels);
    form.sampleRate->setText(t.sampleRate);
    form.audioBitRate->setText(t.audioBitRate);
}
// The aspect text alone: "4 : 3" and "16 : 9" within 0.0001 of those shapes, else four decimals.
QString aspectRatioText(double aspect);

// Whether `path` fits the probe record's 1024-byte name; a longer one is refused, never cut.
bool fitsProbeRecord(const QString& path);
// Probes `path` into *info (zeroed first). False when the path does not fit the record or the
// probe fails or finds no usable media.
enum class ProbeOutcome { Ok, PathTooLong, NotMedia };
ProbeOutcome probeMediaFile(const QString& path, MediaInfo* info);
// The same probe on a worker (it reads the file; a slow disk never stops the GUI): `answered`
// gets the record and the outcome on the GUI thread, unless `receiver` is gone by then.
void probeMediaFileInBackground(const QString& path, QObject* receiver,
                                std::function<void(const MediaInfo&, ProbeOutcome)> answered);
