// The C interface of the frame-decoding library: decoder handles over FrameDecoder and
// RgbaConverter.
#include "qxdec.h"

#include "FrameDecoder.h"
#include "RgbaConverter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

static_assert(sizeof(KNYMediaInfo) == 280);
static_assert(offsetof(KNYMediaInfo, duration_ms) == 192);
static_assert(offsetof(KNYMediaInfo, frame_rate) == 224);
static_assert(offsetof(KNYMediaInfo, video_stream_index) == 260);
static_assert(offsetof(KNYMediaInfo, video_stream_count) == 272);
static_assert(sizeof(DecodedFrame) == 48);
static_assert(offsetof(DecodedFrame, data) == 0);
static_assert(offsetof(DecodedFrame, data_size) == 8);
static_assert(offsetof(DecodedFrame, pts_ms) == 16);
static_assert(offsetof(DecodedFrame, key_frame) == 32);
static_assert(offsetof(DecodedFrame, width) == 36);
static_assert(offsetof(DecodedFrame, height) == 40);

namespace {

struct DecodeSession {
    qxdec::FrameDecoder decoder;
    qxdec::RgbaConverter converter;
};

// Open sessions by handle. A call holds its session for its whole length, so a handle closed
// meanwhile from another thread never frees a decoder in use.
class SessionTable {
public:
    KNYHandle add(std::shared_ptr<DecodeSession> session) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const KNYHandle handle = m_nextHandle++;
        m_sessions.emplace(handle, std::move(session));
        return handle;
    }
    std::shared_ptr<DecodeSession> find(KNYHandle handle) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_sessions.find(handle);
        return found == m_sessions.end() ? nullptr : found->second;
    }
    void remove(KNYHandle handle) {
        std::shared_ptr<DecodeSession> closing;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_sessions.find(handle);
        if (found == m_sessions.end())
            return;
        closing = std::move(found->second);
        m_sessions.erase(found);
    }

private:
    std::mutex m_mutex; // guards both fields
    std::unordered_map<KNYHandle, std::shared_ptr<DecodeSession>> m_sessions;
    KNYHandle m_nextHandle = 1;
};

SessionTable& sessions() {
    static SessionTable table;
    return table;
}

void copyText(char* destination, size_t capacity, const char* text) {
    std::snprintf(destination, capacity, "%s", text ? text : "");
}

int64_t durationMs(const AVFormatContext* format, const AVStream* stream) {
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        return format->duration / 1000;
    if (stream && stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return int64_t(double(stream->duration) * av_q2d(stream->time_base) * 1000);
    return 0;
}

void fillInfo(const qxdec::FrameDecoder& decoder, KNYMediaInfo& info) {
    const AVFormatContext* format = decoder.format();
    const AVStream* video = decoder.videoStream();
    copyText(info.format_name, sizeof info.format_name, format->iformat->name);
    info.video_stream_index = video ? video->index : -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        const AVCodecParameters* parameters = stream->codecpar;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            ++info.video_stream_count;
        } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
            if (info.audio_stream_count++ == 0) {
                copyText(info.audio_codec, sizeof info.audio_codec,
                         avcodec_get_name(parameters->codec_id));
                info.audio_sample_rate = parameters->sample_rate;
                info.audio_channels = parameters->ch_layout.nb_channels;
            }
        }
    }
    info.stream_count = int32_t(format->nb_streams);
    info.duration_ms = durationMs(format, video);
    info.file_size = decoder.fileSizeBytes();
    info.bit_rate = std::max<int64_t>(format->bit_rate, 0);
    if (!video)
        return;
    const AVCodecParameters* parameters = video->codecpar;
    copyText(info.video_codec, sizeof info.video_codec, avcodec_get_name(parameters->codec_id));
    const AVRational sampleAspect = av_guess_sample_aspect_ratio(
        const_cast<AVFormatContext*>(format), const_cast<AVStream*>(video), nullptr);
    const qxdec::PictureGeometry geometry =
        qxdec::RgbaConverter::geometry(parameters->width, parameters->height, sampleAspect, *video);
    info.width = geometry.width;
    info.height = geometry.height;
    info.rotation_degrees = geometry.clockwiseQuarterTurns * 90;
    info.frame_rate = decoder.frameRate();
    info.frame_count = video->nb_frames > 0
                           ? video->nb_frames
                           : std::llround(double(info.duration_ms) / 1000 * info.frame_rate);
}

struct FrameFree {
    void operator()(DecodedFrame* frame) const { KNYFreeFrame(frame); }
};

int decodeNext(DecodeSession& session, DecodedFrame** out) {
    const AVFrame* decoded = nullptr;
    const int result = session.decoder.nextFrame(decoded);
    if (result != kKNYOk)
        return result;
    const AVStream& stream = *session.decoder.videoStream();
    const qxdec::PictureGeometry geometry =
        qxdec::RgbaConverter::geometry(*decoded, session.decoder.format(), stream);
    const size_t bytes = size_t(geometry.width) * size_t(geometry.height) * 4;
    if (bytes == 0 || bytes > size_t(INT32_MAX))
        return kKNYErrorDecode;
    std::unique_ptr<DecodedFrame, FrameFree> frame(
        static_cast<DecodedFrame*>(std::calloc(1, sizeof(DecodedFrame))));
    if (!frame || !(frame->data = static_cast<uint8_t*>(std::malloc(bytes))))
        return kKNYErrorMemory;
    if (!session.converter.convert(*decoded, geometry, frame->data))
        return kKNYErrorDecode;
    const double seconds = session.decoder.frameSeconds(*decoded);
    frame->data_size = int32_t(bytes);
    frame->pixel_format = kKNYPixelFormatRGBA;
    frame->pts_ms = std::llround(seconds * 1000);
    frame->frame_number = std::llround(seconds * session.decoder.frameRate());
    frame->key_frame = decoded->key_frame;
    frame->width = geometry.width;
    frame->height = geometry.height;
    *out = frame.release();
    return kKNYOk;
}

} // namespace

// No exception may cross the C interface: a failed allocation is reported as such.
extern "C" int KNYStartDecode(const char* path, int videoStream, int flags, KNYHandle* handle) {
    if (handle)
        *handle = 0;
    if (!path || !*path || !handle || flags != 0)
        return kKNYErrorArgument;
    try {
        auto session = std::make_shared<DecodeSession>();
        const int result = session->decoder.open(path, videoStream);
        if (result != kKNYOk)
            return result;
        *handle = sessions().add(std::move(session));
        return kKNYOk;
    } catch (...) {
        return kKNYErrorMemory;
    }
}

extern "C" int KNYGetMediaInfoFromHandle(KNYHandle handle, KNYMediaInfo** info) {
    if (!info)
        return kKNYErrorArgument;
    *info = nullptr;
    try {
        const std::shared_ptr<DecodeSession> session = sessions().find(handle);
        if (!session)
            return kKNYErrorArgument;
        auto* record = static_cast<KNYMediaInfo*>(std::calloc(1, sizeof(KNYMediaInfo)));
        if (!record)
            return kKNYErrorMemory;
        fillInfo(session->decoder, *record);
        *info = record;
        return kKNYOk;
    } catch (...) {
        return kKNYErrorMemory;
    }
}

extern "C" void KNYFreeMediaInfo(KNYMediaInfo* info) {
    std::free(info);
}

extern "C" int KNYDecodeVideoNext(KNYHandle handle, int pixelFormat, DecodedFrame** frame) {
    if (!frame)
        return kKNYErrorArgument;
    *frame = nullptr;
    if (pixelFormat != kKNYPixelFormatRGBA)
        return kKNYErrorArgument;
    try {
        const std::shared_ptr<DecodeSession> session = sessions().find(handle);
        return session ? decodeNext(*session, frame) : kKNYErrorArgument;
    } catch (...) {
        return kKNYErrorMemory;
    }
}

extern "C" void KNYFreeFrame(DecodedFrame* frame) {
    if (!frame)
        return;
    std::free(frame->data);
    std::free(frame);
}

extern "C" void KNYEndDecode(KNYHandle handle) {
    try {
        sessions().remove(handle);
    } catch (...) {
        // Nothing to report: the handle is gone either way.
    }
}
