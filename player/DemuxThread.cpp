/*
 * Reads packets from one input and hands them to the audio, video and subtitle queues.
 * demuxThreadMain opens the input through openInput, then stays in feedQueues, where a pass deals
 * with pause changes, a pending seek and the cover picture before it reads and routes the next
 * packet. Seek requests are marked in VideoState and carried out here, between two reads. Queue
 * serials tie the steps together: a seek raises them for the open streams, and both the skip times
 * and the end-of-playback test refer to the raised value.
 */
#include "DemuxThread.h"

#include "PlayerGlobals.h"
#include "StreamSetup.h"
#include "cmdutils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace qkplayer {

namespace {

constexpr int kMaxQueueBytes = 15 * 1024 * 1024;
constexpr int kMinFrames = 25;
constexpr int kIdleWaitMs = 10;

// FFmpeg polls this during blocking I/O; a nonzero result makes the call give up, so a stalled
// network read cannot hold up the teardown once abortRequest is set.
int demuxInterruptCheck(void* arg) {
    return static_cast<VideoState*>(arg)->abortRequest.load();
}

// The demuxer's name decides first; the URL prefix is looked at only for inputs that read through
// an I/O context. The result turns off the queue limit in openInput when infbuf was left on
// automatic.
bool isRealtime(const AVFormatContext* input) {
    const char* name = input->iformat->name;
    if (!std::strcmp(name, "rtp") || !std::strcmp(name, "rtsp") || !std::strcmp(name, "sdp"))
        return true;
    return input->pb && input->url &&
           (!std::strncmp(input->url, "rtp:", 4) || !std::strncmp(input->url, "udp:", 4));
}

// A stream that will deliver nothing more counts as full, otherwise feedQueues would keep reading
// on its account: no stream, an aborted queue, or a cover picture. Other streams need at least 26
// packets. The index is tested first because the stream pointer is only meaningful when one is
// open.
bool hasEnoughPackets(const AVStream* stream, int streamIndex, const PacketFifo& queue) {
    return streamIndex < 0 || queue.aborted() ||
           (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) || queue.packetCount() > kMinFrames;
}

// The side of the loop check for one stream: no stream, or its decoder has finished the
// current serial and every frame it made has been used.
bool streamDone(int streamIndex, const StreamDecoder& decoder, const PacketFifo& queue,
                const FrameRing& ring) {
    return streamIndex < 0 || (decoder.finished.load() == queue.serial() && ring.remaining() == 0);
}

// The mutex belongs to the read thread alone, so a signal sent just before the wait starts can be
// missed; the 10 ms timeout bounds the delay that causes.
void waitForMore(VideoState& vs, SDL_mutex* waitMutex) {
    SdlLock lock(waitMutex);
    SDL_CondWaitTimeout(vs.continueReadThread.get(), waitMutex, kIdleWaitMs);
}

// The demuxer may land before a time it was asked for: the pictures and samples of the new
// serials that lie before it are dropped on their way out.
void skipBefore(VideoState& vs, double seconds) {
    // One lock covers both pairs, so a reader that takes it never sees a new serial with an old
    // time. Call this after the queues were flushed, since it records their serials as they are
    // now.
    std::lock_guard<std::mutex> lock(vs.seekSkipMutex);
    vs.pictureSkip = {vs.videoQueue.serial(), seconds};
    vs.sampleSkip = {vs.audioQueue.serial(), seconds};
}

// Opens the input and its streams; 0 or a negative error (logged).
int openInput(VideoState& vs) {
    AVFormatContext* input = avformat_alloc_context();
    if (!input) {
        av_log(nullptr, AV_LOG_FATAL, "Could not allocate context.\n");
        return AVERROR(ENOMEM);
    }
    // The context is allocated by hand so that the callback is in place before
    // avformat_open_input, which can block on the network too.
    input->interrupt_callback.callback = demuxInterruptCheck;
    input->interrupt_callback.opaque = &vs;
    AVDictionary* formatOptions = nullptr;
    av_dict_copy(&formatOptions, format_opts, 0);
    bool scanAllPmtsSet = false;
    // The default is added only when the user gave no value, and the flag remembers that, so that
    // just our own entry is taken out again below.
    if (!av_dict_get(formatOptions, "scan_all_pmts", nullptr, AV_DICT_MATCH_CASE)) {
        av_dict_set(&formatOptions, "scan_all_pmts", "1", AV_DICT_DONT_OVERWRITE);
        scanAllPmtsSet = true;
    }
    int err = avformat_open_input(&input, vs.filename.c_str(), nullptr, &formatOptions);
    // avformat_open_input frees a caller's context when it fails, so only the dictionary is left
    // to release here.
    if (err < 0) {
        print_error(vs.filename.c_str(), err);
        av_dict_free(&formatOptions);
        return -1;
    }
    if (scanAllPmtsSet)
        av_dict_set(&formatOptions, "scan_all_pmts", nullptr, AV_DICT_MATCH_CASE);
    // After opening, the dictionary holds just the entries nobody consumed. Our own scan_all_pmts
    // had to go first, or demuxers that don't know it would make every such input fail here.
    const AVDictionaryEntry* left = av_dict_get(formatOptions, "", nullptr, AV_DICT_IGNORE_SUFFIX);
    if (left) {
        av_log(nullptr, AV_LOG_ERROR, "Option %s not found.\n", left->key);
        av_dict_free(&formatOptions);
        avformat_close_input(&input);
        return AVERROR_OPTION_NOT_FOUND;
    }
    av_dict_free(&formatOptions);
    // From here the playback owns the context, so the later error returns need not close it.
    vs.inputOwner.reset(input);
    av_format_inject_global_side_data(input);

    // Probing may add streams, while the options array was made for the streams known before it;
    // the old count is the one needed to free it.
    const unsigned streamCount = input->nb_streams;
    AVDictionary** streamOptions = setup_find_stream_info_opts(input, codec_opts);
    err = avformat_find_stream_info(input, streamOptions);
    free_stream_info_opts(streamOptions, streamCount);
    if (err < 0) {
        av_log(nullptr, AV_LOG_WARNING, "%s: could not find codec parameters\n",
               vs.filename.c_str());
        return -1;
    }
    // Probing can run into the end of a short input; the flag is cleared so that avio_feof in
    // feedQueues does not report an end too early.
    if (input->pb)
        input->pb->eof_reached = 0;

    const bool discontinuous = input->iformat->flags & AVFMT_TS_DISCONT;
    // A negative setting means automatic: seek by bytes where timestamps may jump, except in ogg.
    // An explicit choice is kept.
    if (vs.opts.bytes < 0)
        vs.opts.bytes = discontinuous && std::strcmp("ogg", input->iformat->name) != 0;
    vs.maxFrameDuration = discontinuous ? 10.0 : 3600.0;

    if (vs.opts.ss != INT64_MIN) {
        // "-ss" counts from the start of the input, in the input's own time.
        const int64_t timestamp = vs.opts.ss + inputStartTime(input);
        // Stream -1 makes the timestamp count in microseconds: "-ss" of 5000000 with an input
        // start of 1400000 asks for 6400000. A failure is only logged, and playback goes on from
        // where the input stands.
        if (avformat_seek_file(input, -1, INT64_MIN, timestamp, INT64_MAX, 0) < 0)
            av_log(nullptr, AV_LOG_WARNING, "%s: could not seek to position %0.3f\n",
                   vs.filename.c_str(), double(timestamp) / AV_TIME_BASE);
    }
    vs.realtime = isRealtime(input);
    if (vs.opts.stats)
        av_dump_format(input, 0, vs.filename.c_str(), 0);

    for (unsigned i = 0; i < input->nb_streams; ++i)
        input->streams[i]->discard = AVDISCARD_ALL;
    // av_find_best_stream reports "none" as a negative error, so the later tests are for >= 0
    // rather than for -1. Audio is looked for in relation to the video stream, and subtitles in
    // relation to audio, or to video when there is no audio.
    int video = -1;
    int audio = -1;
    int subtitle = -1;
    if (!vs.opts.videoDisable)
        video = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (!vs.opts.audioDisable)
        audio = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, video, nullptr, 0);
    if (!vs.opts.videoDisable && !vs.opts.subtitleDisable)
        subtitle = av_find_best_stream(input, AVMEDIA_TYPE_SUBTITLE, -1, audio >= 0 ? audio : video,
                                       nullptr, 0);

    vs.showMode.store(vs.opts.showmode);
    if (audio >= 0)
        openStreamDecoder(vs, audio);
    int videoOpened = -1;
    if (video >= 0)
        videoOpened = openStreamDecoder(vs, video);
    // With no mode requested, the picture is shown if the video stream really opened, not merely
    // if one was found.
    if (vs.showMode.load() == kShowModeNone)
        vs.showMode.store(videoOpened >= 0 ? kShowModeVideo : kShowModeRdft);
    if (subtitle >= 0)
        openStreamDecoder(vs, subtitle);

    // Subtitles alone are not enough to play.
    if (vs.videoStreamIndex.load() < 0 && vs.audioStreamIndex.load() < 0) {
        av_log(nullptr, AV_LOG_FATAL, "Failed to open file '%s' or configure filtergraph\n",
               vs.filename.c_str());
        return -1;
    }
    if (vs.opts.infbuf < 0 && vs.realtime)
        vs.opts.infbuf = 1;
    // Done after the streams are opened, so that the skip refers to the serials their queues have
    // by then. It applies even when the seek above failed.
    if (vs.opts.ss != INT64_MIN)
        skipBefore(vs, double(vs.opts.ss + inputStartTime(input)) / AV_TIME_BASE);
    // From here the control calls may read the input's duration and start.
    vs.input.store(input);
    return 0;
}

// A seek while playing goes where the request's window lets the input land; a seek by time
// while paused must show the picture at the target, so it lands at or before the target and
// the decoders skip up to it. The queues are flushed (their serials rise, so the clocks read no
// time). While paused the clocks then hold the target, and the event thread shows the first
// picture of the new serial without resuming.
void performSeek(VideoState& vs, AVFormatContext* input) {
    const bool byBytes = vs.seekFlags & AVSEEK_FLAG_BYTE;
    const bool paused = vs.paused.load();
    // Paused, with a target of 90 s, the window is {INT64_MIN, 90000000, 90000000}: landing later
    // would lose the wanted picture, while landing earlier is repaired by skipBefore. Byte targets
    // give no time to skip up to, so they keep the ordinary window.
    const SeekWindow window = paused && !byBytes
                                  ? SeekWindow{INT64_MIN, vs.seekTarget, vs.seekTarget}
                                  : seekWindow(vs.seekTarget, vs.seekDistance);
    const int ret =
        avformat_seek_file(input, -1, window.min, window.target, window.max, vs.seekFlags);
    // A failed seek leaves queues and clocks untouched, but the request is still cleared below, so
    // it is not retried.
    if (ret < 0) {
        av_log(nullptr, AV_LOG_ERROR, "%s: error while seeking\n", input->url);
    } else {
        // Flush first, marker second: the other way round the flush would throw the marker away,
        // and the decoder would never be told to reset its codec.
        if (vs.audioStreamIndex.load() >= 0) {
            vs.audioQueue.flush();
            vs.audioQueue.putFlush();
        }
        if (vs.subtitleStreamIndex.load() >= 0) {
            vs.subtitleQueue.flush();
            vs.subtitleQueue.putFlush();
        }
        if (vs.videoStreamIndex.load() >= 0) {
            vs.videoQueue.flush();
            vs.videoQueue.putFlush();
        }
        const double target = double(vs.seekTarget) / AV_TIME_BASE;
        // A byte position says nothing about time, so the external clock is made unknown until
        // something sets it again.
        if (byBytes) {
            vs.externalClock.set(NAN, 0);
        } else {
            vs.externalClock.set(target, 0);
            skipBefore(vs, target);
            if (paused) {
                vs.audioClock.set(target, vs.audioQueue.serial());
                vs.videoClock.set(target, vs.videoQueue.serial());
            }
        }
        if (paused && vs.videoStreamIndex.load() >= 0) {
            // A value of 0 or more lets the event thread run refresh passes although the playback
            // is paused.
            vs.seekPictureSerial.store(vs.videoQueue.serial());
            // The event thread clears the ring of the pictures from before the seek at once:
            // the video decoder may be waiting for room there.
            wakeEventThread();
        }
    }
    vs.seekRequest.store(kSeekNone);
    // The flush also dropped a queued cover picture, so it is asked for again. Clearing eof lets
    // the next end of input queue its end markers once more.
    vs.queueAttachmentsRequest.store(1);
    vs.eof.store(0);
}

// The cover is a single packet kept by the stream. A new reference is queued, because put takes
// over what it is given and the same picture is needed again after a seek. The end marker makes
// the decoder drain and give the picture out at once.
void queueAttachedPicture(VideoState& vs) {
    const int index = vs.videoStreamIndex.load();
    if (index >= 0 && (vs.videoStream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        ff::PacketPtr copy(av_packet_alloc());
        if (copy && av_packet_ref(copy.get(), &vs.videoStream->attached_pic) >= 0) {
            vs.videoQueue.put(copy.get());
            vs.videoQueue.putEndMarker(index);
        }
    }
    vs.queueAttachmentsRequest.store(0);
}

// Consumes the packet on every path, since put takes its reference even when it fails, so the
// caller can read into the same packet again. Cover pictures are left out here because
// queueAttachedPicture queues them.
void routePacket(VideoState& vs, AVFormatContext* input, AVPacket* packet) {
    const AVStream* stream = input->streams[packet->stream_index];
    const int64_t packetTime = packet->pts == AV_NOPTS_VALUE ? packet->dts : packet->pts;
    const bool inRange =
        packetInPlayRange(packetTime, stream->start_time, stream->time_base, vs.opts.ss, vs.opts.t);
    if (inRange && packet->stream_index == vs.audioStreamIndex.load())
        vs.audioQueue.put(packet);
    else if (inRange && packet->stream_index == vs.videoStreamIndex.load() &&
             !(vs.videoStream->disposition & AV_DISPOSITION_ATTACHED_PIC))
        vs.videoQueue.put(packet);
    else if (inRange && packet->stream_index == vs.subtitleStreamIndex.load())
        vs.subtitleQueue.put(packet);
    else
        av_packet_unref(packet);
}

// The feeding loop; returns 0 when the playback aborts or the input fails, an error for
// auto-exit.
int feedQueues(VideoState& vs, AVFormatContext* input, SDL_mutex* waitMutex) {
    ff::PacketPtr packet(av_packet_alloc());
    if (!packet)
        return AVERROR(ENOMEM);
    for (;;) {
        if (vs.abortRequest.load())
            return 0;
        const int paused = vs.paused.load();
        // The demuxer is told only about changes; lastPaused starts at 0, so a playback that
        // begins paused is announced on the first pass.
        if (paused != vs.lastPaused) {
            vs.lastPaused = paused;
            if (paused)
                vs.readPauseReturn.store(av_read_pause(input));
            else
                av_read_play(input);
        }
        if (paused && (!std::strcmp(input->iformat->name, "rtsp") ||
                       (input->pb && input->url && !std::strncmp(input->url, "mmsh:", 5)))) {
            SDL_Delay(kIdleWaitMs);
            continue;
        }
        // The seek comes before the attachment check because it raises that request itself; the
        // cover then follows in the same pass.
        if (vs.seekRequest.load() == kSeekPending)
            performSeek(vs, input);
        if (vs.queueAttachmentsRequest.load())
            queueAttachedPicture(vs);

        const int queued =
            vs.audioQueue.byteCount() + vs.videoQueue.byteCount() + vs.subtitleQueue.byteCount();
        // Reading stops above 15 MiB in total, or once every stream has enough. The byte limit
        // also holds when one stream is starved while another piles up. An infbuf of 1 or more
        // switches both limits off.
        if (vs.opts.infbuf < 1 &&
            (queued > kMaxQueueBytes ||
             (hasEnoughPackets(vs.audioStream, vs.audioStreamIndex.load(), vs.audioQueue) &&
              hasEnoughPackets(vs.videoStream, vs.videoStreamIndex.load(), vs.videoQueue) &&
              hasEnoughPackets(vs.subtitleStream, vs.subtitleStreamIndex.load(),
                               vs.subtitleQueue)))) {
            waitForMore(vs, waitMutex);
            continue;
        }
        if (!vs.paused.load() &&
            streamDone(vs.audioStreamIndex.load(), vs.audioDecoder, vs.audioQueue, vs.sampleRing) &&
            streamDone(vs.videoStreamIndex.load(), vs.videoDecoder, vs.videoQueue,
                       vs.pictureRing)) {
            // 0 loops for ever and 1 means no further round. Starting from 3, the ends of the
            // first two rounds count down to 2 and 1 and seek back; the third end falls through to
            // the auto-exit test, which makes three rounds.
            if (vs.opts.loop != 1 && (!vs.opts.loop || --vs.opts.loop)) {
                // Back to "-ss" in the input's own time.
                const int64_t start = vs.opts.ss != INT64_MIN ? vs.opts.ss : 0;
                requestSeek(vs, start + inputStartTime(input), 0, false);
            } else if (vs.opts.autoexit) {
                return AVERROR_EOF;
            }
        }
        const int ret = av_read_frame(input, packet.get());
        if (ret < 0) {
            // The eof flag makes sure the end markers are queued once, although the loop keeps
            // trying to read. A successful read or a seek clears it.
            if ((ret == AVERROR_EOF || avio_feof(input->pb)) && !vs.eof.load()) {
                if (vs.videoStreamIndex.load() >= 0)
                    vs.videoQueue.putEndMarker(vs.videoStreamIndex.load());
                if (vs.audioStreamIndex.load() >= 0)
                    vs.audioQueue.putEndMarker(vs.audioStreamIndex.load());
                if (vs.subtitleStreamIndex.load() >= 0)
                    vs.subtitleQueue.putEndMarker(vs.subtitleStreamIndex.load());
                vs.eof.store(1);
                gReachedEof.store(1);
            }
            // Returning 0 means demuxThreadMain posts no quit event for an I/O error.
            if (input->pb && input->pb->error)
                return 0;
            waitForMore(vs, waitMutex);
            continue;
        }
        vs.eof.store(0);
        routePacket(vs, input, packet.get());
    }
}

} // namespace

// The bound on the near side keeps a seek from landing back where it started. Forward by 5000000
// to 12000000, min is 7000002, just past the old position; backward by the same distance, max is
// 16999998. A distance of 0 sets no bounds.
SeekWindow seekWindow(int64_t target, int64_t distance) {
    SeekWindow window;
    window.target = target;
    // The target itself always lies inside, or the seek is refused.
    window.min = distance > 0 ? std::min(target, target - distance + 2) : INT64_MIN;
    window.max = distance < 0 ? std::max(target, target - distance - 2) : INT64_MAX;
    return window;
}

// Only the end of the range is tested; packets before "-ss" pass. With a time base of 1/90000,
// time 900000 and stream start 0, the packet lies at 10 s; with "-ss" 4 s that is 6 s into the
// range, so "-t" 5 s rejects it.
bool packetInPlayRange(int64_t packetTime, int64_t streamStart, AVRational timeBase,
                       int64_t startUs, int64_t durationUs) {
    if (durationUs == INT64_MIN)
        return true;
    const int64_t start = streamStart == AV_NOPTS_VALUE ? 0 : streamStart;
    const double offset = startUs == INT64_MIN ? 0.0 : double(startUs) / 1000000.0;
    return double(packetTime - start) * av_q2d(timeBase) - offset <= double(durationUs) / 1000000.0;
}

int demuxThreadMain(void* arg) {
    VideoState& vs = *static_cast<VideoState*>(arg);
    SdlMutexPtr waitMutex(SDL_CreateMutex());
    int ret = 0;
    if (!waitMutex) {
        av_log(nullptr, AV_LOG_FATAL, "SDL_CreateMutex(): %s\n", SDL_GetError());
        ret = AVERROR(ENOMEM);
    } else {
        vs.lastPaused = 0;
        vs.eof.store(0);
        ret = openInput(vs);
        if (ret >= 0)
            ret = feedQueues(vs, vs.inputOwner.get(), waitMutex.get());
    }
    // Failures to open and auto-exit both arrive here as negative values and make the event thread
    // take the playback down. During a teardown no event is needed.
    if (ret < 0 && !vs.abortRequest.load())
        pushPlaybackEvent(kQuitEvent, &vs);
    return 0;
}

} // namespace qkplayer
