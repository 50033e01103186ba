/*
 * Decodes one audio stream into a loudness meter and packs the results together with the facts a
 * later re-encode needs. measureLoudness reads packets, drainDecoder takes the finished frames out
 * of the decoder, and StreamMeter converts them to interleaved float where needed and keeps the
 * running totals. StreamMeter has to be opened before frames are added, and its results are read
 * only after the decoder was flushed. A failure at any stage becomes a measurement with ok false
 * and a reason.
 */
#include "LoudnessAnalyzer.h"

#include "FfmpegHandles.h"

extern "C" {
#include <libavutil/channel_layout.h>
}
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace gaincore {
namespace {

struct MeterFreer {
    // ebur128_destroy wants the address of the pointer and clears it; here that is only the local
    // copy.
    void operator()(ebur128_state* s) const { ebur128_destroy(&s); }
};

using InputPtr = ff::FormatContextPtr;
using CodecPtr = ff::CodecContextPtr;
using ff::FramePtr;
using ff::PacketPtr;
using ff::ResamplerPtr;
using MeterPtr = std::unique_ptr<ebur128_state, MeterFreer>;

LoudnessMeasurement failure(std::string why) {
    LoudnessMeasurement m;
    m.error = std::move(why);
    return m;
}

// Tells the meter which loudspeaker each channel feeds, so surround weights and the unused
// LFE channel follow the standard; mono and stereo keep the meter's defaults.
void mapChannels(ebur128_state* meter, const AVChannelLayout& layout) {
    if (layout.nb_channels <= 2 || layout.order != AV_CHANNEL_ORDER_NATIVE)
        return;
    for (int i = 0; i < layout.nb_channels; ++i) {
        int role = EBUR128_UNUSED;
        switch (av_channel_layout_channel_from_index(&layout, unsigned(i))) {
        case AV_CHAN_FRONT_LEFT:
            role = EBUR128_LEFT;
            break;
        case AV_CHAN_FRONT_RIGHT:
            role = EBUR128_RIGHT;
            break;
        case AV_CHAN_FRONT_CENTER:
            role = EBUR128_CENTER;
            break;
        // A layout with one surround pair may name it back or side, so both get the surround role;
        // a layout with both pairs uses the role twice.
        case AV_CHAN_BACK_LEFT:
        case AV_CHAN_SIDE_LEFT:
            role = EBUR128_LEFT_SURROUND;
            break;
        case AV_CHAN_BACK_RIGHT:
        case AV_CHAN_SIDE_RIGHT:
            role = EBUR128_RIGHT_SURROUND;
            break;
        default:
            role = EBUR128_UNUSED;
            break;
        }
        ebur128_set_channel(meter, unsigned(i), role);
    }
}

class StreamMeter {
public:
    bool open(AVCodecContext* codec, std::string* error) {
        // The channel count fixed here also sizes the conversion buffer in add, and the positive
        // rate makes the division in secondsAdded valid.
        m_channels = codec->ch_layout.nb_channels;
        m_sampleRate = codec->sample_rate;
        if (m_channels <= 0 || codec->sample_rate <= 0) {
            *error = "audio stream without channels or sample rate";
            return false;
        }
        m_meter.reset(ebur128_init(unsigned(m_channels),
                                   static_cast<unsigned long>(codec->sample_rate),
                                   EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK));
        if (!m_meter) {
            *error = "cannot create the loudness meter";
            return false;
        }
        mapChannels(m_meter.get(), codec->ch_layout);
        return true;
    }

    // Feeds one decoded frame, converting it to interleaved float when it is not already.
    bool add(const AVFrame* frame) {
        // A channel count that changes mid-stream fails the measurement, since the meter was
        // created for a fixed number.
        if (frame->ch_layout.nb_channels != m_channels)
            return false;
        // nb_samples counts per channel, so 19200 at 48000 Hz is 0.4 s whatever the channel count.
        m_framesAdded += frame->nb_samples;
        // Packed float is already the meter's layout and goes in directly; planar float has a
        // separate format value and takes the conversion path.
        if (frame->format == AV_SAMPLE_FMT_FLT)
            return ebur128_add_frames_float(m_meter.get(),
                                            reinterpret_cast<const float*>(frame->data[0]),
                                            size_t(frame->nb_samples)) == EBUR128_SUCCESS;
        if (!m_resampler || frame->format != m_resamplerFormat) {
            SwrContext* raw = nullptr;
            // FFmpeg 5.1 declares the layouts non-const but only reads them.
            AVChannelLayout* layout = const_cast<AVChannelLayout*>(&frame->ch_layout);
            if (swr_alloc_set_opts2(&raw, layout, AV_SAMPLE_FMT_FLT, frame->sample_rate, layout,
                                    AVSampleFormat(frame->format), frame->sample_rate, 0,
                                    nullptr) < 0)
                return false;
            // Ownership passes to the member before swr_init, so a failed start still frees the
            // context.
            m_resampler.reset(raw);
            if (swr_init(raw) < 0)
                return false;
            m_resamplerFormat = frame->format;
        }
        // Input and output rates are equal, so the output needs no more room than the input's
        // sample count: 1024 stereo samples take 2048 floats.
        m_buffer.resize(size_t(frame->nb_samples) * size_t(m_channels));
        uint8_t* out = reinterpret_cast<uint8_t*>(m_buffer.data());
        const int converted =
            swr_convert(m_resampler.get(), &out, frame->nb_samples,
                        const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (converted < 0)
            return false;
        return ebur128_add_frames_float(m_meter.get(), m_buffer.data(), size_t(converted)) ==
               EBUR128_SUCCESS;
    }

    double integratedLufs() const {
        // The preset covers a failed call: like silence, it stays non-finite, and measureLoudness
        // turns both into a failure.
        double lufs = -HUGE_VAL;
        ebur128_loudness_global(m_meter.get(), &lufs);
        return lufs;
    }

    // Seconds of sound fed to the meter.
    double secondsAdded() const { return double(m_framesAdded) / double(m_sampleRate); }

    double samplePeak() const {
        double peak = 0.0;
        for (int c = 0; c < m_channels; ++c) {
            double channelPeak = 0.0;
            if (ebur128_sample_peak(m_meter.get(), unsigned(c), &channelPeak) == EBUR128_SUCCESS)
                peak = std::max(peak, channelPeak);
        }
        return peak;
    }

private:
    int m_channels = 0;
    int m_sampleRate = 0;
    int64_t m_framesAdded = 0;
    MeterPtr m_meter;
    ResamplerPtr m_resampler;
    int m_resamplerFormat = AV_SAMPLE_FMT_NONE;
    std::vector<float> m_buffer;
};

// A packet can yield no frame, one or several, so frames are taken until the decoder asks for more
// input or reports the end; both count as success.
bool drainDecoder(AVCodecContext* codec, AVFrame* frame, StreamMeter& meter) {
    for (;;) {
        const int got = avcodec_receive_frame(codec, frame);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return true;
        if (got < 0)
            return false;
        const bool added = meter.add(frame);
        av_frame_unref(frame);
        if (!added)
            return false;
    }
}

} // namespace

LoudnessMeasurement measureLoudness(const std::string& path) {
    InputPtr input = ff::openLocalInput(path);
    if (!input)
        return failure("cannot open the file");
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return failure("cannot read the file's streams");

    const AVCodec* decoder = nullptr;
    const int best = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (best < 0 || !decoder)
        return failure("no decodable audio stream");
    AVStream* stream = input->streams[best];
    // Lets the demuxer drop packets of the other streams; the index check in the read loop still
    // skips ones that arrive.
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (int(i) != best)
            input->streams[i]->discard = AVDISCARD_ALL;

    CodecPtr codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0 ||
        avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return failure("cannot open the audio decoder");

    LoudnessMeasurement result;
    result.audioOrdinal = 0;
    // Counts the audio streams before the chosen one: with video, audio, audio and the last one
    // chosen, the stream index is 2 but the ordinal is 1.
    for (int i = 0; i < best; ++i)
        if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            ++result.audioOrdinal;
    result.codecId = int(stream->codecpar->codec_id);
    result.bitRate = stream->codecpar->bit_rate > 0 ? stream->codecpar->bit_rate : input->bit_rate;
    result.formatName = input->iformat->name;

    StreamMeter meter;
    if (!meter.open(codec.get(), &result.error))
        return failure(result.error);
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame)
        return failure("out of memory");

    int read = 0;
    while ((read = av_read_frame(input.get(), packet.get())) >= 0) {
        if (packet->stream_index == best) {
            // A damaged packet is skipped, as players do; the rest of the stream still counts.
            if (avcodec_send_packet(codec.get(), packet.get()) >= 0 &&
                !drainDecoder(codec.get(), frame.get(), meter)) {
                av_packet_unref(packet.get());
                return failure("cannot measure the decoded audio");
            }
        }
        av_packet_unref(packet.get());
    }
    // Only a proper end of file is accepted, as a partial read would give the loudness of a
    // fragment.
    if (read != AVERROR_EOF)
        return failure("read error in the middle of the file");
    // A null packet starts the flush, which releases frames the decoder was holding back; without
    // it the tail would be missing.
    avcodec_send_packet(codec.get(), nullptr);
    if (!drainDecoder(codec.get(), frame.get(), meter))
        return failure("cannot measure the decoded audio");

    result.integratedLufs = meter.integratedLufs();
    // The peak separates the two messages below: a click lasting 0.2 s is too short, 0.2 s of
    // zeros is silent. A longer sound that never passes the meter's gate is also reported as
    // silent.
    result.samplePeak = meter.samplePeak();
    // Integrated loudness needs one whole measuring block; a shorter sound has none, which the
    // meter reports exactly as it reports silence.
    if (!std::isfinite(result.integratedLufs))
        return failure(meter.secondsAdded() < kMeasuringBlockSeconds && result.samplePeak > 0.0
                           ? kTooShortText
                           : kSilentText);
    result.ok = true;
    return result;
}

} // namespace gaincore
