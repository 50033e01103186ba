/*
 * Decodes subtitles straight into the ring's free slot and pushes only graphical ones, until the
 * ring or the decoder reports an abort.
 */
#include "SubtitlePipeline.h"

#include "StreamDecoder.h"

namespace qkplayer {

int subtitleDecodeThreadMain(void* arg) {
    VideoState& vs = *static_cast<VideoState*>(arg);
    for (;;) {
        QueuedFrame* slot = vs.subtitleRing.waitWritable();
        if (!slot)
            break;
        const int got = streamDecoderNextFrame(vs.subtitleDecoder, nullptr, &slot->subtitle);
        if (got < 0)
            break;
        // End of stream: nothing was pushed, and the thread stays ready for packets after a seek.
        if (got == 0)
            continue;
        if (slot->subtitle.format == 0) {
            // Graphical subtitles keep their time; their pixels are not needed.
            slot->hasSubtitle = true;
            // Microseconds to seconds: 2500000 becomes 2.5.
            slot->pts = slot->subtitle.pts != AV_NOPTS_VALUE
                            ? double(slot->subtitle.pts) / AV_TIME_BASE
                            : 0.0;
            slot->serial = vs.subtitleDecoder.packetSerial;
            vs.subtitleRing.push();
        } else {
            avsubtitle_free(&slot->subtitle);
        }
    }
    return 0;
}

} // namespace qkplayer
