#include "VideoPipeline.h"

#include "FilterGraphLink.h"
#include "NumberText.h"
#include "PlayerGlobals.h"
#include "StreamDecoder.h"
#include "cmdutils.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <cmath>
#include <optional>
#include <string>

namespace qkplayer {

namespace {

// Puts a filter in front of `*last` and makes it the new last one.
int insertFilter(AVFilterGraph* graph, AVFilterContext** last, const char* filter, const char* name,
                 const char* args) {
    AVFilterContext* created = nullptr;
    int ret = avfilter_graph_create_filter(&created, avfilter_get_by_name(filter), name, args,
                                           nullptr, graph);
    if (ret < 0)
        return ret;
    if ((ret = avfilter_link(created, 0, *last, 0)) < 0)
        return ret;
    *last = created;
    return 0;
}

int buildVideoFilterGraph(VideoState& vs, AVFilterGraph* graph, const char* filterText,
                          const AVFrame* frame) {
    if (char* scalerOptions = joinDictionary(sws_dict, true)) {
        if (*scalerOptions)
            graph->scale_sws_opts = av_strdup(scalerOptions);
        av_free(scalerOptions);
    }
    AVStream* stream = vs.videoStream;
    const AVRational frameRate = av_guess_frame_rate(vs.inputOwner.get(), stream, nullptr);
    const AVRational sar = stream->codecpar->sample_aspect_ratio;
    char args[256] = {0};
    int length = snprintf(args, sizeof args,
                          "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d",
                          frame->width, frame->height, frame->format, stream->time_base.num,
                          stream->time_base.den, sar.num, std::max(sar.den, 1));
    if (frameRate.num && frameRate.den)
        snprintf(args + length, sizeof args - size_t(length), ":frame_rate=%d/%d", frameRate.num,
                 frameRate.den);

    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    int ret = avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "ffplay_buffer",
                                           args, nullptr, graph);
    if (ret < 0)
        return ret;
    if ((ret = avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"),
                                            "ffplay_buffersink", nullptr, nullptr, graph)) < 0)
        return ret;
    const AVPixelFormat formats[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_NONE};
    if ((ret = av_opt_set_int_list(sink, "pix_fmts", formats, AV_PIX_FMT_NONE,
                                   AV_OPT_SEARCH_CHILDREN)) < 0)
        return ret;

    AVFilterContext* last = sink;
    if ((ret = insertFilter(graph, &last, "crop", "ffplay_crop",
                            "floor(in_w/2)*2:floor(in_h/2)*2")) < 0)
        return ret;
    if (vs.opts.autorotate) {
        const auto* matrix = reinterpret_cast<const int32_t*>(
            av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
        const double theta = get_rotation(matrix);
        if (std::fabs(theta - 90) < 1.0) {
            ret = insertFilter(graph, &last, "transpose", "ffplay_transpose", "clock");
        } else if (std::fabs(theta - 180) < 1.0) {
            ret = insertFilter(graph, &last, "hflip", "ffplay_hflip", nullptr);
            if (ret >= 0)
                ret = insertFilter(graph, &last, "vflip", "ffplay_vflip", nullptr);
        } else if (std::fabs(theta - 270) < 1.0) {
            ret = insertFilter(graph, &last, "transpose", "ffplay_transpose", "cclock");
        } else if (std::fabs(theta) > 1.0) {
            const std::string angle = numbertext::formatFixed(theta, 6) + "*PI/180";
            ret = insertFilter(graph, &last, "rotate", "ffplay_rotate", angle.c_str());
        }
        if (ret < 0)
            return ret;
    }
    if ((ret = linkFilterGraph(graph, filterText, source, last)) < 0)
        return ret;
    vs.videoFilterSource = source;
    vs.videoFilterSink = sink;
    return 0;
}

// The last picture skipped on the way to a seek's target: shown after all when the input ends
// before the target is reached (a seek to the very end).
struct SkippedPicture {
    ff::FramePtr frame{av_frame_alloc()};
    int serial = -1;
};

// Whether a picture at `dpts` lasting `duration` ends at or before the time the last seek asked
// for. The first picture whose span reaches it ends the skipping for that seek.
bool isBeforeSeekTarget(VideoState& vs, double dpts, double duration) {
    std::lock_guard<std::mutex> lock(vs.seekSkipMutex);
    SeekSkip& skip = vs.pictureSkip;
    if (skip.serial != vs.videoDecoder.packetSerial)
        return false;
    const bool attachedPicture = vs.videoStream->disposition & AV_DISPOSITION_ATTACHED_PIC;
    if (!attachedPicture && !std::isnan(dpts) && endsBeforeSeekTarget(dpts, duration, skip.before))
        return true;
    skip.serial = -1;
    return false;
}

void endSeekSkip(VideoState& vs, int serial) {
    std::lock_guard<std::mutex> lock(vs.seekSkipMutex);
    if (vs.pictureSkip.serial == serial)
        vs.pictureSkip.serial = -1;
}

// One frame at the stream's rate, in seconds; 0 when the rate is unknown.
double framePeriod(const VideoState& vs) {
    const AVRational rate = av_guess_frame_rate(vs.inputOwner.get(), vs.videoStream, nullptr);
    return rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0.0;
}

// How long a decoded picture lasts, in seconds: one frame at the stream's rate, else the
// packet's duration, else 0.
double pictureDuration(const VideoState& vs, const AVFrame* frame) {
    if (const double period = framePeriod(vs); period > 0)
        return period;
    return frame->pkt_duration > 0 ? double(frame->pkt_duration) * av_q2d(vs.videoStream->time_base)
                                   : 0.0;
}

// The paused seek by time whose packets carry `serial`, while its picture is still awaited:
// the decoder drains at its target (SeekDrain). Not for attached pictures.
std::optional<PausedSeekTarget> pausedSeekTarget(VideoState& vs, int serial) {
    if (vs.seekPictureSerial.load() != serial ||
        (vs.videoStream->disposition & AV_DISPOSITION_ATTACHED_PIC))
        return std::nullopt;
    PausedSeekTarget target;
    {
        std::lock_guard<std::mutex> lock(vs.seekSkipMutex);
        if (vs.pictureSkip.serial != serial)
            return std::nullopt; // a seek by bytes, or the target was passed
        target.seconds = vs.pictureSkip.before;
    }
    // As long as pictureDuration reckons: one frame at the stream's rate, else the packet's.
    target.pictureSeconds = framePeriod(vs);
    target.timeBase = vs.videoStream->time_base;
    // H.264 never refers to a picture marked unreferenced. Where the stream ends must be known,
    // not guessed from the bit rate.
    const AVStream* stream = vs.videoStream;
    if (stream->codecpar->codec_id == AV_CODEC_ID_H264 && stream->duration != AV_NOPTS_VALUE &&
        vs.inputOwner->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE &&
        target.pictureSeconds > 0) {
        const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        const double end = double(start + stream->duration) * av_q2d(stream->time_base);
        target.skipsUnreferenced = target.seconds + target.pictureSeconds <= end;
    }
    return target;
}

// Next decoded picture, or 0 when it was dropped (before a seek's target, or early because it
// is already late).
int nextVideoFrame(VideoState& vs, AVFrame* frame, SkippedPicture& skipped) {
    int got = streamDecoderNextFrame(vs.videoDecoder, frame, nullptr);
    if (got == 0 && skipped.serial == vs.videoDecoder.packetSerial) {
        // The input ended before the target: its last picture is the one to show.
        av_frame_move_ref(frame, skipped.frame.get());
        skipped.serial = -1;
        endSeekSkip(vs, vs.videoDecoder.packetSerial);
        return 1;
    }
    if (got <= 0)
        return got;
    const double dpts =
        frame->pts == AV_NOPTS_VALUE ? NAN : av_q2d(vs.videoStream->time_base) * double(frame->pts);
    frame->sample_aspect_ratio =
        av_guess_sample_aspect_ratio(vs.inputOwner.get(), vs.videoStream, frame);
    vs.decodedWidth.store(frame->width);
    vs.decodedHeight.store(frame->height);
    if (isBeforeSeekTarget(vs, dpts, pictureDuration(vs, frame))) {
        av_frame_unref(skipped.frame.get());
        av_frame_move_ref(skipped.frame.get(), frame);
        skipped.serial = vs.videoDecoder.packetSerial;
        return 0;
    }
    if (skipped.serial >= 0) {
        av_frame_unref(skipped.frame.get());
        skipped.serial = -1;
    }
    // Nothing is late while paused (the picture of a paused seek is waited for).
    const int framedrop = vs.opts.framedrop;
    if ((framedrop > 0 || (framedrop && masterSyncType(vs) != kSyncVideoMaster)) &&
        frame->pts != AV_NOPTS_VALUE && !vs.paused.load()) {
        const double diff = dpts - masterClockTime(vs);
        if (!std::isnan(diff) && std::fabs(diff) < kNoSyncThreshold &&
            diff - vs.frameLastFilterDelay < 0 &&
            vs.videoDecoder.packetSerial == vs.videoClock.serial() &&
            vs.videoQueue.packetCount() > 0) {
            ++vs.frameDropsEarly;
            av_frame_unref(frame);
            return 0;
        }
    }
    return 1;
}

// Waits for the event thread to give `slot` a buffer of the picture's size; false when the
// playback is being torn down.
bool waitForPictureBuffer(VideoState& vs, QueuedFrame* slot, int width, int height) {
    FrameRing& ring = vs.pictureRing;
    {
        SdlLock lock(ring.mutex());
        slot->allocated = 0;
        slot->reallocate = 0;
        slot->width = width;
        slot->height = height;
    }
    pushPlaybackEvent(kAllocEvent, &vs);
    SdlLock lock(ring.mutex());
    while (!slot->allocated && !vs.videoQueue.aborted())
        SDL_CondWait(ring.cond(), ring.mutex());
    if (vs.videoQueue.aborted()) {
        SDL_Event event;
        if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_EVENTMASK(kAllocEvent)) != 1) {
            // The event thread has taken the request already: let it finish.
            while (!slot->allocated && !vs.abortRequest.load())
                SDL_CondWait(ring.cond(), ring.mutex());
        }
        return false;
    }
    return true;
}

int queuePicture(VideoState& vs, AVFrame* frame, double pts, double duration, int serial) {
    QueuedFrame* slot = vs.pictureRing.waitWritable();
    if (!slot)
        return -1;
    // A seek came while it waited for room: the event thread would skip it, so it is not
    // copied (the decoder gets to the seek's packets sooner).
    if (serial != vs.videoQueue.serial())
        return 0;
    slot->sampleAspectRatio = frame->sample_aspect_ratio;
    bool needsBuffer = false;
    {
        SdlLock lock(vs.pictureRing.mutex());
        needsBuffer = !slot->picture || slot->reallocate || !slot->allocated ||
                      slot->width != frame->width || slot->height != frame->height;
    }
    if (needsBuffer && !waitForPictureBuffer(vs, slot, frame->width, frame->height))
        return -1;
    if (!slot->picture)
        return 0; // no memory for this size: the picture is dropped
    if (frame->format != AV_PIX_FMT_YUV420P)
        return 0; // the sink only hands out YUV 4:2:0
    const int copied =
        av_image_copy_to_buffer(slot->picture, slot->pictureSize, frame->data, frame->linesize,
                                AV_PIX_FMT_YUV420P, frame->width, frame->height, 1);
    if (copied < 0)
        return 0;
    slot->pts = pts;
    slot->duration = duration;
    slot->pos = frame->pkt_pos;
    slot->serial = serial;
    vs.pictureRing.push();
    // The picture of a paused seek is shown at once, not at the event thread's next pass.
    if (vs.seekPictureSerial.load() == serial)
        wakeEventThread();
    return 0;
}

} // namespace

int videoDecodeThreadMain(void* arg) {
    VideoState& vs = *static_cast<VideoState*>(arg);
    ff::FramePtr frame(av_frame_alloc());
    if (!frame)
        return AVERROR(ENOMEM);
    ff::FilterGraphPtr graph;
    int lastWidth = 0;
    int lastHeight = 0;
    int lastFormat = -2;
    int lastSerial = -1;
    AVRational frameRate = av_guess_frame_rate(vs.inputOwner.get(), vs.videoStream, nullptr);
    const char* filterText = vs.opts.vf.empty() ? nullptr : vs.opts.vf.front().c_str();
    SkippedPicture skipped;
    if (!skipped.frame)
        return AVERROR(ENOMEM);
    vs.videoDecoder.seekDrain.setTargetLookup(
        [&vs](int serial) { return pausedSeekTarget(vs, serial); });
    for (;;) {
        int ret = nextVideoFrame(vs, frame.get(), skipped);
        if (ret < 0)
            break;
        if (ret == 0)
            continue;
        if (lastWidth != frame->width || lastHeight != frame->height ||
            lastFormat != frame->format || lastSerial != vs.videoDecoder.packetSerial) {
            const char* oldFormat = av_get_pix_fmt_name(AVPixelFormat(lastFormat));
            const char* newFormat = av_get_pix_fmt_name(AVPixelFormat(frame->format));
            av_log(nullptr, AV_LOG_DEBUG,
                   "Video frame changed from size:%dx%d format:%s serial:%d to size:%dx%d "
                   "format:%s serial:%d\n",
                   lastWidth, lastHeight, oldFormat ? oldFormat : "none", lastSerial, frame->width,
                   frame->height, newFormat ? newFormat : "none", vs.videoDecoder.packetSerial);
            graph.reset(avfilter_graph_alloc());
            if (!graph) {
                pushPlaybackEvent(kQuitEvent, &vs);
                break;
            }
            graph->nb_threads = 1;
            vs.videoFilterSource = nullptr;
            vs.videoFilterSink = nullptr;
            if (buildVideoFilterGraph(vs, graph.get(), filterText, frame.get()) < 0) {
                av_log(nullptr, AV_LOG_ERROR, "Could not configure the video filters\n");
                pushPlaybackEvent(kQuitEvent, &vs);
                break;
            }
            lastWidth = frame->width;
            lastHeight = frame->height;
            lastFormat = frame->format;
            lastSerial = vs.videoDecoder.packetSerial;
            frameRate = av_buffersink_get_frame_rate(vs.videoFilterSink);
        }
        if (av_buffersrc_add_frame(vs.videoFilterSource, frame.get()) < 0)
            break;
        bool stop = false;
        while (ret >= 0) {
            vs.frameLastReturnedTime = nowSeconds();
            ret = av_buffersink_get_frame_flags(vs.videoFilterSink, frame.get(), 0);
            if (ret < 0) {
                if (ret == AVERROR_EOF)
                    vs.videoDecoder.finished.store(vs.videoDecoder.packetSerial);
                break;
            }
            vs.frameLastFilterDelay = nowSeconds() - vs.frameLastReturnedTime;
            if (std::fabs(vs.frameLastFilterDelay) > 1.0)
                vs.frameLastFilterDelay = 0;
            const AVRational timeBase = av_buffersink_get_time_base(vs.videoFilterSink);
            const double duration = frameRate.num && frameRate.den
                                        ? av_q2d(AVRational{frameRate.den, frameRate.num})
                                        : 0.0;
            const double pts =
                frame->pts == AV_NOPTS_VALUE ? NAN : double(frame->pts) * av_q2d(timeBase);
            ret = queuePicture(vs, frame.get(), pts, duration, vs.videoDecoder.packetSerial);
            av_frame_unref(frame.get());
            if (ret < 0) {
                stop = true;
                break;
            }
            if (vs.videoQueue.serial() != vs.videoDecoder.packetSerial)
                break;
        }
        if (stop)
            break;
    }
    vs.videoFilterSource = nullptr;
    vs.videoFilterSink = nullptr;
    return 0;
}

} // namespace qkplayer
