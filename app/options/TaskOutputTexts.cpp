/*
 * Turns an option record into the output texts of a task row. The bit rates chosen on the way are
 * also kept in bits per second, because the size estimate near the end is computed from them.
 */
#include "TaskOutputTexts.h"

#include "EncodingTask.h"
#include "MainController.h"

namespace options {

void applyOutputTexts(EncodingTask& task, const ConversionOption& o) {
    int width = 0;
    int height = 0;
    GetOptionOutputSize(&width, &height, &o);
    task.setSOutVideoCodec(QString::fromUtf8(o.cVideoCodec));
    task.setSOutAudioCodec(QString::fromUtf8(o.cAudioCodec));
    // Stays 0 for an audio-only record, so the picture adds nothing to the estimate.
    double videoRate = 0.0;
    if (o.bDisableVideo) {
        // "%d": an audio bit rate of 0 still reads "0 kbps", not " kbps".
        task.setSOutVideoBitrate(o.bAudioCustomBitRate
                                     ? QString::asprintf("%d kbps", o.nAudioCustomBitRate)
                                     : QStringLiteral("Original"));
        task.setSOutWidth(QStringLiteral("--"));
        task.setSOutHeight(QStringLiteral("--"));
        task.setSOutResolution(QStringLiteral("--"));
    } else {
        const int kbps = o.bVideoCustomBitRate ? o.nVideoCustomBitRate : o.nVideoDefaultBitRate;
        task.setSOutVideoBitrate(QString::asprintf("%d kbps", kbps));
        task.setSOutWidth(QString::number(width));
        task.setSOutHeight(QString::number(height));
        task.setSOutResolution(QStringLiteral("%1x%2").arg(width).arg(height));
        videoRate = kbps * 1000.0;
    }
    // The custom rate is in kbps and is scaled by 1000; the source rate is used unscaled, as bits
    // per second.
    double audioRate = o.bAudioCustomBitRate ? o.nAudioCustomBitRate * 1000.0
                                             : static_cast<double>(o.nSourceAudioBitRate);
    if (o.bDisableAudio)
        audioRate = 0.0;
    // Rate times duration gives bits, 0.125 turns them into bytes and 1.1 adds a tenth. A duration
    // of 60 with 1000 kbps video and 128 kbps audio gives 60 * 1128000 * 1.1 * 0.125 = 9306000.
    task.setSOutSize(
        MainController::estimateText(task.dbDuration() * (videoRate + audioRate) * 1.1 * 0.125));
    task.setSOutExtension(QString::fromUtf8(o.TargetType));
}

} // namespace options
