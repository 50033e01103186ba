/*
 * Turns a file into a run of decoded frames: opening picks a stream and sets up its codec, then
 * nextFrame pulls from the decoder and feeds it packets whenever it asks for more. A seek moves
 * the demuxer back to a key frame, empties the decoder and sets a time limit below which nextFrame
 * drops frames. A file without usable video still opens, but has no codec, and nextFrame and seek
 * then report that.
 */
#include "FrameDecoder.h"

#include "qxdec.h"

#include <algorithm>
#include <cmath>

namespace qxdec {

namespace {

// A damaged stream may have a few packets the decoder refuses; this many in a row means the
// stream cannot be decoded at all.
constexpr int kMaxRejectedPackets = 64;

bool isCoverPicture(const AVStream* stream) {
    return stream->disposition & AV_DISPOSITION_ATTACHED_PIC;
}

bool isVideo(const AVStream* stream) {
    return stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
}

// Both time stamps may be missing, so callers must check the result for AV_NOPTS_VALUE.
int64_t shownAt(const AVFrame& frame) {
    return frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
}

int64_t streamStart(const AVStream* stream) {
    return stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
}

// Containers whose header names every stream's codec and size need no stream analysis, which
// would decode the first frames only to throw them away.
bool needsStreamAnalysis(const AVFormatContext* format) {
    // Without a header, streams may only turn up while packets are read, so the list is not yet
    // complete.
    if (format->nb_streams == 0 || (format->ctx_flags & AVFMTCTX_NOHEADER))
        return true;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* parameters = format->streams[i]->codecpar;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO &&
            (parameters->codec_id == AV_CODEC_ID_NONE || parameters->width <= 0 ||
             parameters->height <= 0))
            return true;
    }
    return false;
}

// Returns -1 when the file has no video and -2 when the requested index is unusable; open() treats
// only the second as an error.
int chooseVideoStream(const AVFormatContext* format, int requested) {
    if (requested >= 0) {
        const bool usable = unsigned(requested) < format->nb_streams &&
                            isVideo(format->streams[requested]) &&
                            !isCoverPicture(format->streams[requested]);
        return usable ? requested : -2;
    }
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (isVideo(format->streams[i]) && !isCoverPicture(format->streams[i]))
            return int(i);
    return -1;
}

} // namespace

int FrameDecoder::open(const std::string& path, int videoStream) {
    *this = FrameDecoder();
    m_format = ff::openLocalInput(path);
    if (!m_format)
        return kKNYErrorOpen;
    AVFormatContext* context = m_format.get();
    if (needsStreamAnalysis(context) && avformat_find_stream_info(context, nullptr) < 0)
        return kKNYErrorOpen;
    m_streamIndex = chooseVideoStream(context, videoStream);
    if (m_streamIndex == -2)
        return kKNYErrorArgument;
    return m_streamIndex < 0 ? kKNYOk : openDecoder();
}

int FrameDecoder::openDecoder() {
    const AVStream* stream = m_format->streams[m_streamIndex];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return kKNYErrorDecode;
    ff::CodecContextPtr codec(avcodec_alloc_context3(decoder));
    m_packet.reset(av_packet_alloc());
    m_frame.reset(av_frame_alloc());
    if (!codec || !m_packet || !m_frame)
        return kKNYErrorMemory;
    if (avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0)
        return kKNYErrorDecode;
    codec->pkt_timebase = stream->time_base;
    // One thread: frame threads hold the first picture back until several packets are queued,
    // and starting slice threads costs more than they save on a single picture.
    codec->thread_count = 1;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return kKNYErrorDecode;
    // Set only once the codec is open, because a non-null m_codec is what marks the file as having
    // video.
    m_codec = std::move(codec);
    return kKNYOk;
}

const AVStream* FrameDecoder::videoStream() const {
    return m_codec ? m_format->streams[m_streamIndex] : nullptr;
}

double FrameDecoder::frameRate() const {
    const AVStream* stream = videoStream();
    if (!stream)
        return 0.0;
    // The average rate comes first; a rate with a zero part is unset and is passed over.
    for (AVRational rate : {stream->avg_frame_rate, stream->r_frame_rate})
        if (rate.num > 0 && rate.den > 0)
            return av_q2d(rate);
    return 0.0;
}

double FrameDecoder::durationSeconds() const {
    const AVStream* stream = videoStream();
    // The container's duration counts microseconds (AV_TIME_BASE), so 2500000 gives 2.5; the
    // stream's own duration counts in its time base.
    if (m_format && m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        return double(m_format->duration) / AV_TIME_BASE;
    if (stream && stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return double(stream->duration) * av_q2d(stream->time_base);
    return 0.0;
}

PictureGeometry FrameDecoder::geometry(const AVFrame& frame) const {
    return RgbaConverter::geometry(frame, m_format.get(), *videoStream());
}

int64_t FrameDecoder::fileSizeBytes() const {
    // avio_size gives a negative error code when the size is unknown, which becomes 0.
    return m_format && m_format->pb ? std::max<int64_t>(avio_size(m_format->pb), 0) : 0;
}

double FrameDecoder::frameSeconds(const AVFrame& frame) const {
    const AVStream* stream = videoStream();
    const int64_t shown = shownAt(frame);
    if (!stream || shown == AV_NOPTS_VALUE)
        return 0.0;
    // With a time base of 1/1000 and a stream starting at 500, a frame stamped 2500 is shown at
    // 2.0 seconds.
    return double(shown - streamStart(stream)) * av_q2d(stream->time_base);
}

int FrameDecoder::nextFrame(const AVFrame*& frame) {
    frame = nullptr;
    if (!m_codec)
        return kKNYErrorNoVideo;
    for (;;) {
        const int received = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (received == 0) {
            const int64_t shown = shownAt(*m_frame);
            // A frame without a time stamp cannot be compared with the limit, so it is given out
            // and ends the skipping.
            if (m_skipping && shown != AV_NOPTS_VALUE && shown < m_skipBefore)
                continue;
            m_skipping = false;
            frame = m_frame.get();
            return kKNYOk;
        }
        if (received == AVERROR_EOF)
            return kKNYErrorEndOfStream;
        if (received != AVERROR(EAGAIN))
            return kKNYErrorDecode;
        const int fed = feedDecoder();
        if (fed != kKNYOk)
            return fed;
    }
}

// Sends the next packet of the video stream to the decoder, or the end-of-stream marker once
// the file is read to its end.
int FrameDecoder::feedDecoder() {
    // The end marker has already been sent, so there is nothing left to feed.
    if (m_draining)
        return kKNYErrorEndOfStream;
    for (;;) {
        // Any read failure counts as the end of the file. The null packet makes the decoder give
        // out the frames it still holds, so this returns kKNYOk and nextFrame goes on receiving.
        if (av_read_frame(m_format.get(), m_packet.get()) < 0) {
            m_draining = true;
            avcodec_send_packet(m_codec.get(), nullptr);
            return kKNYOk;
        }
        if (m_packet->stream_index != m_streamIndex) {
            av_packet_unref(m_packet.get());
            continue;
        }
        const int sent = avcodec_send_packet(m_codec.get(), m_packet.get());
        av_packet_unref(m_packet.get());
        if (sent == 0) {
            m_rejectedPackets = 0;
            return kKNYOk;
        }
        // A refused packet is dropped and the next one tried; an accepted packet resets the count,
        // so only the 65th refusal in a row gives up.
        if (++m_rejectedPackets > kMaxRejectedPackets)
            return kKNYErrorDecode;
    }
}

int FrameDecoder::seek(double seconds) {
    const AVStream* stream = videoStream();
    if (!stream)
        return kKNYErrorNoVideo;
    const double timeBase = av_q2d(stream->time_base);
    // Times before the start are clamped to it. With a time base of 1/1000 and a stream start of
    // 500, 2.0 seconds becomes 2500.
    const int64_t target = streamStart(stream) + std::llround(std::max(seconds, 0.0) / timeBase);
    // BACKWARD lands on a key frame at or before the target; decoding needs to start there, and
    // m_skipBefore later drops the frames in between.
    if (av_seek_frame(m_format.get(), m_streamIndex, target, AVSEEK_FLAG_BACKWARD) < 0)
        return kKNYErrorDecode;
    // Drops frames from the old position and lets a decoder that was drained to its end accept
    // packets again.
    avcodec_flush_buffers(m_codec.get());
    m_draining = false;
    m_rejectedPackets = 0;
    // Half a frame of slack: containers with coarse time bases round the frame times.
    const double rate = frameRate();
    // At 25 frames a second and a time base of 1/1000 the slack is 20 units, so a target of 2500
    // accepts frames from 2480 on.
    const int64_t slack = rate > 0.0 ? std::llround(0.5 / rate / timeBase) : 0;
    m_skipBefore = target - slack;
    m_skipping = true;
    return kKNYOk;
}

} // namespace qxdec
