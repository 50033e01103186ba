/*
 * Builds, starts and frees the record of one playback, and holds the small operations on it that
 * other code calls: picking the master clock, pausing and asking for a seek. A record from
 * createVideoState has its rings, queues and clocks set up but no thread; startReadThread adds the
 * read thread. A seek is not carried out here: its fields are filled in and handed to the read
 * thread through seekRequest. destroyVideoState ends the life of the record and takes it apart in
 * a fixed order.
 */
#include "VideoState.h"

#include "DemuxThread.h"
#include "StreamSetup.h"

#include <cmath>
#include <new>

namespace qkplayer {

// A channel layout can own a heap-allocated custom map, so each is uninitialised by hand.
// audioBuffer is not freed: it points into a frame or into conversionBuffer.
VideoState::~VideoState() {
    av_channel_layout_uninit(&audioSourceFormat.layout);
    av_channel_layout_uninit(&audioFilterSourceFormat.layout);
    av_channel_layout_uninit(&audioDeviceFormat.layout);
    av_freep(&conversionBuffer);
}

int64_t inputStartTime(const AVFormatContext* input) {
    return input && input->start_time != AV_NOPTS_VALUE ? input->start_time : 0;
}

// Worked out anew on each call from the stream indexes, so the master can change when a stream
// opens or closes.
int masterSyncType(const VideoState& vs) {
    if (vs.syncType == kSyncVideoMaster)
        return vs.videoStreamIndex.load() >= 0 ? kSyncVideoMaster : kSyncAudioMaster;
    if (vs.syncType == kSyncAudioMaster)
        return vs.audioStreamIndex.load() >= 0 ? kSyncAudioMaster : kSyncExternalClock;
    return kSyncExternalClock;
}

double masterClockTime(const VideoState& vs) {
    switch (masterSyncType(vs)) {
    case kSyncVideoMaster:
        return vs.videoClock.get();
    case kSyncAudioMaster:
        return vs.audioClock.get();
    default:
        return vs.externalClock.get();
    }
}

void togglePausedState(VideoState& vs) {
    if (vs.paused.load()) {
        // Moves the display timer on by the time since the video clock was last updated, so the
        // pause does not make the next pictures late: updated at 100 s and resumed at 107 s, it
        // gains 7 s.
        vs.frameTimer += nowSeconds() - vs.videoClock.lastUpdated();
        // The clocks go on from the time they held while paused (a seek while paused set them
        // to its target), not from when they were last set.
        const double videoTime = vs.videoClock.get();
        if (vs.readPauseReturn.load() != AVERROR(ENOSYS))
            vs.videoClock.setPaused(false);
        vs.videoClock.set(videoTime, vs.videoClock.serial());
        vs.audioClock.set(vs.audioClock.get(), vs.audioClock.serial());
        vs.seekPictureSerial.store(-1); // playing shows it anyway
    }
    vs.externalClock.set(vs.externalClock.get(), vs.externalClock.serial());
    const int paused = !vs.paused.load();
    vs.paused.store(paused);
    vs.audioClock.setPaused(paused);
    vs.videoClock.setPaused(paused);
    vs.externalClock.setPaused(paused);
}

// The exchange lets one caller in; a request made while another is being recorded or is pending is
// dropped, not queued.
void requestSeek(VideoState& vs, int64_t target, int64_t distance, bool byBytes) {
    int expected = kSeekNone;
    if (!vs.seekRequest.compare_exchange_strong(expected, kSeekRecording))
        return;
    vs.seekTarget = target;
    vs.seekDistance = distance;
    vs.seekFlags = byBytes ? AVSEEK_FLAG_BYTE : 0;
    vs.lastSeekByBytes.store(byBytes);
    if (!byBytes)
        vs.lastSeekTarget.store(target);
    // Raised after the plain fields are written, so a thread that sees pending also sees them
    // complete.
    vs.seekRequest.store(kSeekPending);
    SDL_CondSignal(vs.continueReadThread.get());
}

VideoState* createVideoState(const PlayerOptions& opts, int playbackSerial) {
    auto* vs = new (std::nothrow) VideoState;
    if (!vs)
        return nullptr;
    vs->playbackSerial = playbackSerial;
    vs->opts = opts;
    vs->filename = opts.inputFileName;
    // The chain stops at the first failure and the record is then deleted, so the members'
    // destructors must cope with an init that never ran.
    bool ok = vs->pictureRing.init(&vs->videoQueue, 3, true) == 0 &&
              vs->subtitleRing.init(&vs->subtitleQueue, 16, false) == 0 &&
              vs->sampleRing.init(&vs->audioQueue, 9, true) == 0 && vs->videoQueue.init() == 0 &&
              vs->audioQueue.init() == 0 && vs->subtitleQueue.init() == 0;
    if (ok) {
        vs->continueReadThread.reset(SDL_CreateCond());
        if (!vs->continueReadThread) {
            av_log(nullptr, AV_LOG_FATAL, "SDL_CreateCond(): %s\n", SDL_GetError());
            ok = false;
        }
    }
    if (!ok) {
        delete vs;
        return nullptr;
    }
    vs->videoClock.init(vs->videoQueue.serialPointer());
    vs->audioClock.init(vs->audioQueue.serialPointer());
    vs->externalClock.init(nullptr);
    vs->syncType = opts.sync;
    return vs;
}

// On failure the record still belongs to the caller, and destroyVideoState takes it with its null
// readThread.
int startReadThread(VideoState* vs) {
    vs->readThread = SDL_CreateThread(demuxThreadMain, vs);
    if (!vs->readThread) {
        av_log(nullptr, AV_LOG_FATAL, "SDL_CreateThread(): %s\n", SDL_GetError());
        return -1;
    }
    return 0;
}

// The read thread is joined first, so it cannot use the streams while their decoders close; the
// decoders close before the input, which owns the AVStream objects.
void destroyVideoState(VideoState* vs) {
    if (!vs)
        return;
    vs->abortRequest.store(1);
    if (vs->readThread)
        SDL_WaitThread(vs->readThread, nullptr);
    vs->readThread = nullptr;
    if (vs->audioStreamIndex.load() >= 0)
        closeStreamDecoder(*vs, vs->audioStreamIndex.load());
    if (vs->videoStreamIndex.load() >= 0)
        closeStreamDecoder(*vs, vs->videoStreamIndex.load());
    if (vs->subtitleStreamIndex.load() >= 0)
        closeStreamDecoder(*vs, vs->subtitleStreamIndex.load());
    vs->input.store(nullptr);
    vs->inputOwner.reset();
    vs->videoQueue.flush();
    vs->audioQueue.flush();
    vs->subtitleQueue.flush();
    delete vs;
}

} // namespace qkplayer
