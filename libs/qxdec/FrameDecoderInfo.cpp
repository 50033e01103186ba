// What a media file's decoder reports of its file (KNYGetMediaInfoFromHandle).
#include "FrameDecoder.h"
#include "InfoText.h"
#include "qxdec.h"

#include <algorithm>
#include <cmath>

namespace qxdec {
namespace {

// The container's duration is in microseconds, so 2500000 becomes 2500 ms. The stream's duration
// is the fallback, and 0 means unknown.
int64_t durationMs(const AVFormatContext* format, const AVStream* stream) {
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        return format->duration / 1000;
    if (stream && stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return int64_t(double(stream->duration) * av_q2d(stream->time_base) * 1000);
    return 0;
}

} // namespace

// Needs an opened file, as the format is read without a check, and a zeroed record, as the stream
// counts are incremented in place.
void FrameDecoder::describe(KNYMediaInfo& info) const {
    const AVFormatContext* format = m_format.get();
    const AVStream* video = videoStream();
    copyInfoText(info.format_name, sizeof info.format_name, format->iformat->name);
    info.video_stream_index = video ? video->index : -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        const AVCodecParameters* parameters = stream->codecpar;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            ++info.video_stream_count;
        } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
            // Every audio stream is counted, but only the first one fills in the codec, sample
            // rate and channels.
            if (info.audio_stream_count++ == 0) {
                copyInfoText(info.audio_codec, sizeof info.audio_codec,
                             avcodec_get_name(parameters->codec_id));
                info.audio_sample_rate = parameters->sample_rate;
                info.audio_channels = parameters->ch_layout.nb_channels;
            }
        }
    }
    // Counts all streams, cover pictures and subtitles included, so it may exceed the video and
    // audio counts together.
    info.stream_count = int32_t(format->nb_streams);
    info.duration_ms = durationMs(format, video);
    info.file_size = fileSizeBytes();
    info.bit_rate = std::max<int64_t>(format->bit_rate, 0);
    // Without video the remaining fields keep the zeros they came with.
    if (!video)
        return;
    const AVCodecParameters* parameters = video->codecpar;
    copyInfoText(info.video_codec, sizeof info.video_codec, avcodec_get_name(parameters->codec_id));
    // The function takes non-const pointers, hence the casts; with no frame given, the ratio comes
    // from the stream and container alone.
    const AVRational sampleAspect = av_guess_sample_aspect_ratio(
        const_cast<AVFormatContext*>(format), const_cast<AVStream*>(video), nullptr);
    const PictureGeometry shown =
        RgbaConverter::geometry(parameters->width, parameters->height, sampleAspect, *video);
    info.width = shown.width;
    info.height = shown.height;
    info.rotation_degrees = shown.clockwiseQuarterTurns * 90;
    info.frame_rate = frameRate();
    // When the container states no count it is estimated: 10000 ms at 25 frames a second gives
    // 250, and an unknown rate gives 0.
    info.frame_count = video->nb_frames > 0
                           ? video->nb_frames
                           : std::llround(double(info.duration_ms) / 1000 * info.frame_rate);
}

} // namespace qxdec
