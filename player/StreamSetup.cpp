/*
 * Opening runs from codec parameters through an opened codec context to a running decoder thread,
 * and closing takes the same pieces down in an order that stops the thread before anything it uses
 * is freed. Audio takes a longer path: the codec's format feeds a filter graph, the graph's output
 * format is what the device is asked for, and the device is unpaused only once the decoder thread
 * runs. A stream's index in the shared state is set only after its thread has started and goes
 * back to -1 on closing. The stream's discard setting follows along.
 */
#include "StreamSetup.h"

#include "AudioDeviceOpen.h"
#include "AudioOutput.h"
#include "AudioPipeline.h"
#include "StreamDecoder.h"
#include "SubtitlePipeline.h"
#include "VideoPipeline.h"
#include "cmdutils.h"

#include <algorithm>
#include <cmath>
#include <string>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavutil/cpu.h>
}

namespace qkplayer {

namespace {

// How many threads each decoder uses. With frame threads a picture comes out only after every
// thread has taken a packet past it, so each thread adds to a playing seek's wait (a paused seek
// drains the codec instead, SeekDrain.h); beyond eight they make seeks slower while playback of
// common sizes gains nothing.
std::string decoderThreads() {
#if defined(__SANITIZE_THREAD__)
    // FFmpeg's own decoder threads hand frames on through atomics inside the uninstrumented
    // libraries, which ThreadSanitizer cannot see; under it each decoder works on its thread
    // alone, so every report is about this engine's own code.
    return "1";
#else
    constexpr int kMaxDecoderThreads = 8;
    // One thread more than the processor count, held to 1..8: 4 processors give 5 threads, 16 give
    // 17 and so 8.
    return std::to_string(std::clamp(av_cpu_count() + 1, 1, kMaxDecoderThreads));
#endif
}

// False only for an input that sets all three flags and has no read_seek of its own; one missing
// flag is enough for true. For such an input the audio decoder is given the stream's start time to
// count from.
bool canSeekByItself(const AVFormatContext* input) {
    return (input->iformat->flags & (AVFMT_NOBINSEARCH | AVFMT_NOGENSEARCH | AVFMT_NO_BYTE_SEEK)) !=
               (AVFMT_NOBINSEARCH | AVFMT_NOGENSEARCH | AVFMT_NO_BYTE_SEEK) ||
           input->iformat->read_seek;
}

// Takes over the codec; returns 0 or a negative error. The source format must be filled in before
// the graph is built, and the graph must exist before its sink can be asked for layout and rate.
int openAudioOutput(VideoState& vs, AVStream* stream, ff::CodecContextPtr codec) {
    AVCodecContext* c = codec.get();
    AudioFormatSpec& in = vs.audioFilterSourceFormat;
    in.rate = c->sample_rate;
    in.format = c->sample_fmt;
    av_channel_layout_uninit(&in.layout);
    int ret = av_channel_layout_copy(&in.layout, &c->ch_layout);
    if (ret < 0)
        return ret;
    if ((ret = buildAudioFilterGraph(vs, false)) < 0)
        return ret;
    AVFilterContext* sink = vs.audioFilterSink;
    AVChannelLayout layout = {};
    if ((ret = av_buffersink_get_ch_layout(sink, &layout)) < 0)
        return ret;
    const int rate = av_buffersink_get_sample_rate(sink);
    // On success the result is the device's buffer size, kept in ret until it is stored under the
    // device lock below.
    ret = openAudioDevice(layout, rate, audioDeviceCallback, &vs, vs.audioDeviceFormat);
    av_channel_layout_uninit(&layout);
    if (ret < 0)
        return ret;
    vs.audioDeviceOpen = true;
    // The device already holds the callback and &vs, so the fields set up here are changed under
    // its lock.
    audioDeviceOps().lock();
    vs.audioHardwareBufferSize = ret;
    AudioFormatSpec& source = vs.audioSourceFormat;
    source.rate = vs.audioDeviceFormat.rate;
    source.format = vs.audioDeviceFormat.format;
    source.frameSize = vs.audioDeviceFormat.frameSize;
    source.bytesPerSecond = vs.audioDeviceFormat.bytesPerSecond;
    av_channel_layout_uninit(&source.layout);
    av_channel_layout_copy(&source.layout, &vs.audioDeviceFormat.layout);
    vs.audioBufferSize = 0;
    vs.audioBufferIndex = 0;
    // The twentieth root of 0.01, about 0.794: a value multiplied by it at each step is down to 1%
    // of its weight after 20 steps.
    vs.audioDiffAverageCoef = std::exp(std::log(0.01) / 20);
    vs.audioDiffAverageCount = 0;
    // One device buffer expressed in seconds: 8192 bytes at 176400 bytes per second give about
    // 0.046.
    vs.audioDiffThreshold =
        double(vs.audioHardwareBufferSize) / vs.audioDeviceFormat.bytesPerSecond;
    vs.audioStream = stream;
    audioDeviceOps().unlock();

    AVFormatContext* input = vs.inputOwner.get();
    streamDecoderInit(vs.audioDecoder, std::move(codec), &vs.audioQueue,
                      vs.continueReadThread.get(), vs.opts.decoderReorder);
    // Must stand between init, which resets startPts, and start, after which the thread copies it
    // into nextPts at each flush marker. Frames without a pts are then timed from there.
    if (!canSeekByItself(input)) {
        vs.audioDecoder.startPts = stream->start_time;
        vs.audioDecoder.startPtsTimeBase = stream->time_base;
    }
    // Without a decoder thread the device is closed again here, and the cleared flag keeps
    // closeStreamDecoder from closing it a second time.
    if ((ret = streamDecoderStart(vs.audioDecoder, audioDecodeThreadMain, &vs)) < 0) {
        audioDeviceOps().close();
        vs.audioDeviceOpen = false;
        return ret;
    }
    vs.audioStreamIndex.store(stream->index);
    audioDeviceOps().pause(0);
    return 0;
}

} // namespace

// Returns 0, -1 for an index outside the input's streams, or an AVERROR code. The codec context
// has an owner from the start, so each early return frees it.
int openStreamDecoder(VideoState& vs, int streamIndex) {
    AVFormatContext* input = vs.inputOwner.get();
    if (streamIndex < 0 || unsigned(streamIndex) >= input->nb_streams)
        return -1;
    AVStream* stream = input->streams[streamIndex];
    ff::CodecContextPtr codec(avcodec_alloc_context3(nullptr));
    if (!codec)
        return AVERROR(ENOMEM);
    int ret = avcodec_parameters_to_context(codec.get(), stream->codecpar);
    if (ret < 0)
        return ret;
    // receiveFrame rescales audio timestamps from this time base, so it has to be set before
    // decoding starts.
    codec->pkt_timebase = stream->time_base;
    const AVCodec* decoder = avcodec_find_decoder(codec->codec_id);
    if (!decoder) {
        av_log(nullptr, AV_LOG_WARNING, "No codec could be found with id %d\n",
               int(codec->codec_id));
        return AVERROR(EINVAL);
    }
    codec->codec_id = decoder->id;
    // A request beyond what the decoder supports is lowered to its maximum: 2 asked with a maximum
    // of 0 gives 0.
    codec->lowres = std::min(vs.opts.lowres, int(decoder->max_lowres));
    if (vs.opts.fast)
        codec->flags2 |= AV_CODEC_FLAG2_FAST;

    AVDictionary* openOptions =
        filter_codec_opts(codec_opts, codec->codec_id, input, stream, decoder);
    // A thread count given in the options wins over the computed one.
    if (!av_dict_get(openOptions, "threads", nullptr, 0))
        av_dict_set(&openOptions, "threads", decoderThreads().c_str(), 0);
    ret = avcodec_open2(codec.get(), decoder, &openOptions);
    // Ownership is taken only now because avcodec_open2 replaces the dictionary it is passed; the
    // owner also frees it when opening failed.
    const ff::DictionaryPtr unusedOptions(openOptions); // what the codec did not take
    if (ret < 0)
        return ret;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches whichever entry comes first, so a single
    // unused option makes the opening fail.
    if (const AVDictionaryEntry* left =
            av_dict_get(unusedOptions.get(), "", nullptr, AV_DICT_IGNORE_SUFFIX)) {
        av_log(nullptr, AV_LOG_ERROR, "Option %s not found.\n", left->key);
        return AVERROR_OPTION_NOT_FOUND;
    }
    vs.eof.store(0);
    // Undoes the AVDISCARD_ALL that closeStreamDecoder leaves on the stream.
    stream->discard = AVDISCARD_DEFAULT;

    switch (codec->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
        return openAudioOutput(vs, stream, std::move(codec));
    case AVMEDIA_TYPE_VIDEO:
        vs.videoStream = stream;
        // The size is read before the codec is moved into the decoder; afterwards this pointer is
        // empty.
        vs.decodedWidth.store(codec->width);
        vs.decodedHeight.store(codec->height);
        streamDecoderInit(vs.videoDecoder, std::move(codec), &vs.videoQueue,
                          vs.continueReadThread.get(), vs.opts.decoderReorder);
        if ((ret = streamDecoderStart(vs.videoDecoder, videoDecodeThreadMain, &vs)) < 0)
            return ret;
        vs.videoStreamIndex.store(streamIndex);
        vs.queueAttachmentsRequest.store(1);
        return 0;
    case AVMEDIA_TYPE_SUBTITLE:
        vs.subtitleStream = stream;
        streamDecoderInit(vs.subtitleDecoder, std::move(codec), &vs.subtitleQueue,
                          vs.continueReadThread.get(), vs.opts.decoderReorder);
        if ((ret = streamDecoderStart(vs.subtitleDecoder, subtitleDecodeThreadMain, &vs)) < 0)
            return ret;
        vs.subtitleStreamIndex.store(streamIndex);
        return 0;
    default:
        return 0;
    }
}

// Does nothing without an input or for an index out of range, so -1 for a stream that was never
// opened is fine.
void closeStreamDecoder(VideoState& vs, int streamIndex) {
    AVFormatContext* input = vs.inputOwner.get();
    if (!input || streamIndex < 0 || unsigned(streamIndex) >= input->nb_streams)
        return;
    AVStream* stream = input->streams[streamIndex];
    switch (stream->codecpar->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
        // Joins the decoder thread first, then closes the device, and only then frees the codec,
        // resampler and buffers.
        streamDecoderAbort(vs.audioDecoder, vs.sampleRing);
        if (vs.audioDeviceOpen)
            audioDeviceOps().close();
        vs.audioDeviceOpen = false;
        streamDecoderDestroy(vs.audioDecoder);
        vs.resampler.reset();
        av_freep(&vs.conversionBuffer);
        vs.conversionBufferSize = 0;
        vs.audioBuffer = nullptr;
        vs.audioStreamIndex.store(-1);
        vs.audioStream = nullptr;
        break;
    case AVMEDIA_TYPE_VIDEO:
        streamDecoderAbort(vs.videoDecoder, vs.pictureRing);
        streamDecoderDestroy(vs.videoDecoder);
        vs.videoStreamIndex.store(-1);
        vs.videoStream = nullptr;
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        streamDecoderAbort(vs.subtitleDecoder, vs.subtitleRing);
        streamDecoderDestroy(vs.subtitleDecoder);
        vs.subtitleStreamIndex.store(-1);
        vs.subtitleStream = nullptr;
        break;
    default:
        break;
    }
    // The demuxer drops this stream's packets until it is opened again.
    stream->discard = AVDISCARD_ALL;
}

} // namespace qkplayer
