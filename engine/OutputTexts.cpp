/*
 * Turns an option record into the output texts shown for a task, together with an estimate of the
 * output size. forRecord works from its arguments alone and touches no task, so it can also serve
 * a record that belongs to none. refresh feeds it a task's own record, probe and duration and
 * writes the texts back.
 */
#include "OutputTexts.h"

#include "ConversionOption.h"
#include "EncodingTask.h"

namespace outputtexts {

namespace {

QString kbpsText(int kbps) {
    return QStringLiteral("%1 kbps").arg(kbps);
}

} // namespace

OutputTexts forRecord(const ConversionOption& record, bool sourceHasPictures,
                      double durationSeconds) {
    OutputTexts texts;
    texts.videoCodec = QString::fromUtf8(record.cVideoCodec);
    texts.audioCodec = QString::fromUtf8(record.cAudioCodec);
    texts.extension = QString::fromUtf8(record.TargetType);
    texts.formatName = QString::fromUtf8(record.FormatName);

    // Without a picture stream there is nothing to encode, whatever the record asks for.
    const bool hasVideo = !record.bDisableVideo && sourceHasPictures;
    if (hasVideo) {
        int width = 0;
        int height = 0;
        GetOptionOutputSize(&width, &height, &record);
        const int kbps =
            record.bVideoCustomBitRate ? record.nVideoCustomBitRate : record.nVideoDefaultBitRate;
        texts.videoBitrate = kbpsText(kbps);
        texts.width = QString::number(width);
        texts.height = QString::number(height);
        texts.resolution = QStringLiteral("%1x%2").arg(width).arg(height);
        texts.videoBitsPerSecond = kbps * 1000.0;
    } else {
        // With no picture to encode, the bit rate text describes the audio instead.
        texts.videoBitrate = record.bAudioCustomBitRate ? kbpsText(record.nAudioCustomBitRate)
                                                        : QStringLiteral("Original");
        texts.width = texts.height = texts.resolution = QStringLiteral("--");
    }

    // A custom audio rate is in kbps and is scaled up; the source rate is used as it stands, in
    // bits per second.
    if (!record.bDisableAudio)
        texts.audioBitsPerSecond = record.bAudioCustomBitRate ? record.nAudioCustomBitRate * 1000.0
                                                              : double(record.nSourceAudioBitRate);
    // 10 % for the container, 8 bits to the byte.
    texts.estimatedBytes =
        durationSeconds * (texts.videoBitsPerSecond + texts.audioBitsPerSecond) * 1.1 * 0.125;
    // For 60 s at 2000 kbps video and 128 kbps custom audio, 60 * 2128000 * 1.1 * 0.125 gives
    // 17556000 bytes, shown as 17.56MB.
    texts.size = sizeEstimateText(texts.estimatedBytes);
    return texts;
}

// The limits themselves stay in the smaller unit: 1000 gives "1000Bytes" and 1000000 gives
// "1000.00KB".
QString sizeEstimateText(double bytes) {
    if (bytes > 1000000)
        return QString::asprintf("%.2fMB", bytes / 1000000);
    if (bytes > 1000)
        return QString::asprintf("%.2fKB", bytes / 1000);
    return QString::asprintf("%.0fBytes", bytes);
}

// The task must already have its output option and media info, as both are dereferenced unchecked.
// A negative video stream index means no pictures.
void refresh(EncodingTask& task) {
    const OutputTexts texts = forRecord(
        *task.outputOption(), task.mediaInfo()->video_stream_index >= 0, task.dbDuration());
    task.setSOutVideoCodec(texts.videoCodec);
    task.setSOutAudioCodec(texts.audioCodec);
    task.setSOutVideoBitrate(texts.videoBitrate);
    task.setSOutWidth(texts.width);
    task.setSOutHeight(texts.height);
    task.setSOutResolution(texts.resolution);
    task.setSOutSize(texts.size);
    task.setSOutExtension(texts.extension);
    task.setFormatName(texts.formatName);
}

} // namespace outputtexts
