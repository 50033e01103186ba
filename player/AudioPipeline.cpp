/*
 * Runs the audio decoding thread: decoded frames pass through a filter graph that turns them into
 * 16-bit samples in the device's layout and rate, and the results go into the sample ring with
 * time, duration and serial. The graph is rebuilt by buildAudioFilterGraph() whenever the input
 * format or the packet serial changes, so the device format must be known before the first frame
 * arrives. The graph owns its source and sink; the pointers in VideoState are borrowed and are
 * cleared with it. A full ring holds the thread back through waitWritable().
 */
#include "AudioPipeline.h"

#include "FilterGraphLink.h"
#include "StreamDecoder.h"
#include "cmdutils.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

#include <cmath>

namespace qkplayer {

namespace {

std::string describeLayout(const AVChannelLayout& layout) {
    char text[128] = {0};
    if (av_channel_layout_describe(&layout, text, sizeof text) < 0)
        return "";
    return text;
}

// Packed and planar mono are the same samples.
AVSampleFormat comparableFormat(AVSampleFormat format, int channels) {
    return channels == 1 ? av_get_packed_sample_fmt(format) : format;
}

} // namespace

int buildAudioFilterGraph(VideoState& vs, bool forceOutputFormat) {
    vs.audioFilterGraph.reset(avfilter_graph_alloc());
    // The reset above freed the old graph together with its filters, so the old pointers must go
    // before anything can fail.
    vs.audioFilterSource = nullptr;
    vs.audioFilterSink = nullptr;
    AVFilterGraph* graph = vs.audioFilterGraph.get();
    if (!graph)
        return AVERROR(ENOMEM);
    graph->nb_threads = 1;

    if (char* resamplerOptions = joinDictionary(swr_opts, false)) {
        // An empty option string is not passed on, but it is still allocated and has to be freed.
        if (*resamplerOptions)
            av_opt_set(graph, "aresample_swr_opts", resamplerOptions, 0);
        av_free(resamplerOptions);
    }

    const AudioFormatSpec& in = vs.audioFilterSourceFormat;
    char args[512] = {0};
    // The time base is one sample, so timestamps of frames fed to this source must count samples
    // at the input rate. A stereo input might read
    // "sample_rate=48000:sample_fmt=fltp:time_base=1/48000:channel_layout=stereo".
    int length = snprintf(args, sizeof args, "sample_rate=%d:sample_fmt=%s:time_base=%d/%d",
                          in.rate, av_get_sample_fmt_name(in.format), 1, in.rate);
    const std::string layoutText = describeLayout(in.layout);
    // A layout without a channel order has no name the filter could parse, so just the channel
    // count is given.
    if (in.layout.order != AV_CHANNEL_ORDER_UNSPEC && !layoutText.empty())
        snprintf(args + length, sizeof args - size_t(length), ":channel_layout=%s",
                 layoutText.c_str());
    else
        snprintf(args + length, sizeof args - size_t(length), ":channels=%d", in.channels());

    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    int ret = avfilter_graph_create_filter(&source, avfilter_get_by_name("abuffer"),
                                           "ffplay_abuffer", args, nullptr, graph);
    if (ret >= 0)
        ret = avfilter_graph_create_filter(&sink, avfilter_get_by_name("abuffersink"),
                                           "ffplay_abuffersink", nullptr, nullptr, graph);
    const AVSampleFormat sampleFormats[] = {AV_SAMPLE_FMT_S16, AV_SAMPLE_FMT_NONE};
    if (ret >= 0)
        ret = av_opt_set_int_list(sink, "sample_fmts", sampleFormats, AV_SAMPLE_FMT_NONE,
                                  AV_OPT_SEARCH_CHILDREN);
    // Without a forced format the sink takes any channel count; with one, this is turned off and
    // the lists below allow nothing but the device's layout and rate.
    if (ret >= 0)
        ret = av_opt_set_int(sink, "all_channel_counts", forceOutputFormat ? 0 : 1,
                             AV_OPT_SEARCH_CHILDREN);
    if (ret >= 0 && forceOutputFormat) {
        const std::string deviceLayout = describeLayout(vs.audioDeviceFormat.layout);
        const int rates[] = {vs.audioDeviceFormat.rate, -1};
        ret = av_opt_set(sink, "ch_layouts", deviceLayout.c_str(), AV_OPT_SEARCH_CHILDREN);
        if (ret >= 0)
            ret = av_opt_set_int_list(sink, "sample_rates", rates, -1, AV_OPT_SEARCH_CHILDREN);
    }
    if (ret >= 0)
        ret = linkFilterGraph(graph, nullptr, source, sink);
    // Each step above runs only if the previous one succeeded, so one check covers them all.
    // Freeing the graph frees the filters made so far, and the shared pointers are still null.
    if (ret < 0) {
        vs.audioFilterGraph.reset();
        return ret;
    }
    vs.audioFilterSource = source;
    vs.audioFilterSink = sink;
    return 0;
}

int audioDecodeThreadMain(void* arg) {
    VideoState& vs = *static_cast<VideoState*>(arg);
    ff::FramePtr frame(av_frame_alloc());
    if (!frame)
        return AVERROR(ENOMEM);
    // No graph exists yet; the first frame's serial differs from -1 and causes one to be built.
    int graphSerial = -1;
    int ret = 0;
    do {
        const int got = streamDecoderNextFrame(vs.audioDecoder, frame.get(), nullptr);
        if (got < 0)
            break;
        // In a do-while loop, continue goes to the condition, which tests ret from the previous
        // round; that value already passed there once, or is the initial 0, so the loop goes on.
        if (got == 0)
            continue;
        AudioFormatSpec& in = vs.audioFilterSourceFormat;
        const int channels = frame->ch_layout.nb_channels;
        // The serial counts as a change even when the format is the same: after a seek, a new
        // graph drops samples the old one still held.
        const bool changed = comparableFormat(AVSampleFormat(frame->format), channels) !=
                                 comparableFormat(in.format, in.channels()) ||
                             av_channel_layout_compare(&frame->ch_layout, &in.layout) != 0 ||
                             frame->sample_rate != in.rate ||
                             vs.audioDecoder.packetSerial != graphSerial;
        if (changed) {
            av_log(nullptr, AV_LOG_DEBUG,
                   "Audio frame changed from rate:%d ch:%d fmt:%s layout:%s serial:%d to "
                   "rate:%d ch:%d fmt:%s layout:%s serial:%d\n",
                   in.rate, in.channels(), av_get_sample_fmt_name(in.format),
                   describeLayout(in.layout).c_str(), graphSerial, frame->sample_rate, channels,
                   av_get_sample_fmt_name(AVSampleFormat(frame->format)),
                   describeLayout(frame->ch_layout).c_str(), vs.audioDecoder.packetSerial);
            in.format = AVSampleFormat(frame->format);
            av_channel_layout_uninit(&in.layout);
            ret = av_channel_layout_copy(&in.layout, &frame->ch_layout);
            in.rate = frame->sample_rate;
            graphSerial = vs.audioDecoder.packetSerial;
            if (ret < 0 || (ret = buildAudioFilterGraph(vs, true)) < 0)
                break;
        }
        // The source takes over the frame's data and leaves the frame empty, so the same frame can
        // receive the output below.
        ret = av_buffersrc_add_frame(vs.audioFilterSource, frame.get());
        if (ret < 0)
            break;
        const AVRational sinkTimeBase = av_buffersink_get_time_base(vs.audioFilterSink);
        // One input frame may give none, one or several outputs, so the sink is drained until it
        // reports an error. AVERROR(EAGAIN) just means that it needs more input, and the outer
        // condition lets it pass.
        while ((ret = av_buffersink_get_frame_flags(vs.audioFilterSink, frame.get(), 0)) >= 0) {
            QueuedFrame* slot = vs.sampleRing.waitWritable();
            if (!slot) {
                // The ring gives no slot, so the thread has to finish; -1 is none of the values
                // that keep the outer loop going.
                ret = -1;
                break;
            }
            // Converted to seconds with the sink's time base, which may differ from the input's
            // after resampling: 88200 in units of 1/44100 is 2.0. A missing timestamp becomes NAN,
            // which the reader of the ring tests for.
            slot->pts =
                frame->pts == AV_NOPTS_VALUE ? NAN : double(frame->pts) * av_q2d(sinkTimeBase);
            slot->pos = frame->pkt_pos;
            slot->serial = vs.audioDecoder.packetSerial;
            slot->duration = double(frame->nb_samples) / frame->sample_rate;
            // Moves the references into the slot without copying samples and leaves the local
            // frame empty for the next output.
            av_frame_move_ref(slot->frame, frame.get());
            vs.sampleRing.push();
            // The queue has moved to a new serial, so further output of this graph would be stale.
            // Here ret is not negative, so decoding continues with the next frame.
            if (vs.audioQueue.serial() != vs.audioDecoder.packetSerial)
                break;
        }
        // Records which serial was played out, so that an end reached before a seek can be told
        // from one after it.
        if (ret == AVERROR_EOF)
            vs.audioDecoder.finished.store(vs.audioDecoder.packetSerial);
    } while (ret >= 0 || ret == AVERROR(EAGAIN) || ret == AVERROR_EOF);
    // Reached after errors as well as a normal stop; the thread returns 0 in both cases, and the
    // borrowed pointers are cleared along with the graph.
    vs.audioFilterGraph.reset();
    vs.audioFilterSource = nullptr;
    vs.audioFilterSink = nullptr;
    return 0;
}

} // namespace qkplayer
