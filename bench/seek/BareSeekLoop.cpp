/*
 * Finds the frame shown at a given time by seeking back to a key frame and decoding forward, then
 * reads the number drawn in its picture. The constructor opens the input and the decoder once, so
 * a call to frameAt costs the seek and the decoding alone. If any step of the set-up fails, the
 * decoder stays null and ok() is false; frameAt uses both without a test, so ok() must be checked
 * first. Calls share one read position and one decoder and must not overlap.
 */
#include "BareSeekLoop.h"

#include "FfmpegHandles.h"
#include "FrameIndex.h"

namespace seekbench {

struct BareSeekLoop::State {
    ff::FormatContextPtr input;
    ff::CodecContextPtr decoder;
    ff::PacketPtr packet{av_packet_alloc()};
    ff::FramePtr frame{av_frame_alloc()};
    int stream = -1;
};

BareSeekLoop::BareSeekLoop(const std::string& path) : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.input = ff::openLocalInput(path);
    if (!s.input || avformat_find_stream_info(s.input.get(), nullptr) < 0)
        return;
    const AVCodec* codec = nullptr;
    s.stream = av_find_best_stream(s.input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (s.stream < 0)
        return;
    s.decoder.reset(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(s.decoder.get(), s.input->streams[s.stream]->codecpar);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "threads", "auto", 0); // as the engine decodes
    // Dropping the unopened decoder is what makes ok() false.
    if (avcodec_open2(s.decoder.get(), codec, &options) < 0)
        s.decoder.reset();
    av_dict_free(&options);
}

BareSeekLoop::~BareSeekLoop() = default;

bool BareSeekLoop::ok() const {
    return m_state->decoder != nullptr;
}

int BareSeekLoop::frameAt(double seconds) {
    State& s = *m_state;
    const AVStream* stream = s.input->streams[s.stream];
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // The target is in the stream's own units, counted from its start. With a time base of 1/12800
    // and a start of 0, 0.82 s becomes 10496.
    const int64_t target =
        start + av_rescale_q(int64_t(seconds * AV_TIME_BASE), AV_TIME_BASE_Q, stream->time_base);
    if (av_seek_frame(s.input.get(), s.stream, target, AVSEEK_FLAG_BACKWARD) < 0)
        return -1;
    // Drops frames left from the previous position, and lets the decoder take packets again after
    // an earlier call drained it.
    avcodec_flush_buffers(s.decoder.get());
    bool draining = false;
    for (;;) {
        const int received = avcodec_receive_frame(s.decoder.get(), s.frame.get());
        if (received == 0) {
            const int64_t pts = s.frame->best_effort_timestamp;
            // A frame without a duration counts as one unit long, so it matches at the target or
            // after it. With frames of 512 units and a target of 10496, frame 19 ends at 10240 and
            // is passed over, while frame 20 ends at 10752 and is taken.
            const int64_t end = pts + (s.frame->pkt_duration > 0 ? s.frame->pkt_duration : 1);
            const bool holdsTarget = pts != AV_NOPTS_VALUE && end > target;
            const int index = holdsTarget ? readFrameIndex(s.frame->data[0], s.frame->width,
                                                           s.frame->height, s.frame->linesize[0])
                                          : -1;
            av_frame_unref(s.frame.get());
            if (holdsTarget)
                return index;
            continue;
        }
        // EAGAIN asks for more input, which no longer exists once draining has begun.
        if (received != AVERROR(EAGAIN) || draining)
            return -1;
        if (av_read_frame(s.input.get(), s.packet.get()) < 0) {
            // The null packet makes the decoder give out the frames it still holds.
            avcodec_send_packet(s.decoder.get(), nullptr);
            draining = true;
            continue;
        }
        if (s.packet->stream_index == s.stream)
            avcodec_send_packet(s.decoder.get(), s.packet.get());
        av_packet_unref(s.packet.get());
    }
}

} // namespace seekbench
