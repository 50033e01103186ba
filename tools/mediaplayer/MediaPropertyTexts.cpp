/*
 * Reads a media file's properties through FFMpeg_AVInfo and turns them into display texts. The
 * probe can run on a pool thread, with its answer handed back to the main thread. The texts are
 * made separately from the filled record.
 */
#include "MediaPropertyTexts.h"

#include "MainThread.h"
#include "NumberText.h"

#include <QPointer>
#include <QThreadPool>

#include <cmath>
#include <cstring>
#include <memory>

namespace {
QString fixed(double value, int decimals) {
    return QString::fromStdString(numbertext::formatFixed(value, decimals));
}
} // namespace

QString aspectRatioText(double aspect) {
    // 0.75 * aspect is 1 for 4:3, and below 0.5625 * aspect is 1 for 16:9. 1366 x 768 gives
    // 1.0005, outside the tolerance, and shows as 1.7786.
    if (std::abs(3.0 * 0.25 * aspect - 1.0) < 0.0001)
        return QStringLiteral("4 : 3");
    if (std::abs(9.0 * 0.0625 * aspect - 1.0) < 0.0001)
        return QStringLiteral("16 : 9");
    return fixed(aspect, 4);
}

MediaPropertyTexts mediaPropertyTexts(const MediaInfo& info) {
    MediaPropertyTexts t;
    // strnlen bounds the read to 100 bytes should the name have no terminator.
    t.videoCodec = QString::fromUtf8(info.video_codec, int(strnlen(info.video_codec, 100)));
    // "%4.2f": at least four characters wide.
    t.frameRate = fixed(info.video_framerate, 2).rightJustified(4, ' ') + QStringLiteral(" fps");
    t.resolution = QStringLiteral("%1 * %2").arg(info.width).arg(info.height);
    t.videoAspectRatio = aspectRatioText(info.aspectratio);
    t.audioCodec = QString::fromUtf8(info.audio_codec, int(strnlen(info.audio_codec, 100)));
    t.channels = QString::number(info.audio_channels);
    t.sampleRate = fixed(info.audio_samplerate, 0) + QStringLiteral(" Hz");
    t.audioBitRate = fixed(info.audio_bitrate / 1000.0, 0) + QStringLiteral(" kbps");
    return t;
}

bool fitsProbeRecord(const QString& path) {
    // Counts UTF-8 bytes, not characters; the strict comparison leaves room for the terminator.
    return path.toUtf8().size() < int(sizeof(MediaInfo::filename));
}

ProbeOutcome probeMediaFile(const QString& path, MediaInfo* info) {
    *info = MediaInfo{};
    if (!fitsProbeRecord(path))
        return ProbeOutcome::PathTooLong;
    const QByteArray name = path.toUtf8();
    // Copies no terminator; the record cleared above supplies it.
    std::memcpy(info->filename, name.constData(), size_t(name.size()));
    StreamInfo* streams = nullptr;
    const int result = FFMpeg_AVInfo(info, &streams);
    // Freed before the result is checked, so a failed probe releases its streams too.
    FFMpeg_FreeStreamInfo(streams);
    if (result != 0 || info->filesize == 0 || info->duration == 0)
        return ProbeOutcome::NotMedia;
    return ProbeOutcome::Ok;
}

void probeMediaFileInBackground(const QString& path, QObject* receiver,
                                std::function<void(const MediaInfo&, ProbeOutcome)> answered) {
    // Tested only in the main-thread callback, so a receiver deleted during the probe gets no
    // answer.
    QPointer<QObject> alive(receiver);
    QThreadPool::globalInstance()->start([alive, path, answered = std::move(answered)] {
        // Shared, so the record outlives the worker's function until the answer has run.
        auto info = std::make_shared<MediaInfo>();
        const ProbeOutcome outcome = probeMediaFile(path, info.get());
        platform::runOnMain([alive, info, outcome, answered] {
            if (alive)
                answered(*info, outcome);
        });
    });
}
