/*
 * Decides in each pass whether the next queued picture is due, hands it to the frame callback and
 * tells the caller how long it may wait. The frame timer holds the moment the shown picture was
 * due; the distance to the next one is stretched or shrunk so that the video clock approaches the
 * master clock. The wait is only ever lowered here, so the caller must put its longest pause into
 * it before a pass. allocatePicture serves the filling side of the same ring: it gives the slot
 * being written its buffer and signals the waiting thread.
 */
#include "RefreshPass.h"

#include "PlayerGlobals.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <cmath>

namespace qkplayer {

namespace {

constexpr double kSyncThresholdMin = 0.04;
constexpr double kSyncThresholdMax = 0.1;
constexpr double kFrameDupThreshold = 0.1;
constexpr double kAudioDisplayInterval = 0.02;
constexpr double kExternalClockSpeedMin = 0.900;
constexpr double kExternalClockSpeedMax = 1.010;
constexpr double kExternalClockSpeedStep = 0.001;
constexpr int kExternalClockMinFrames = 2;
constexpr int kExternalClockMaxFrames = 10;

// Prefers the distance between timestamps: 1.00 and 1.04 give 0.04. A missing, backward or too
// large step falls back to the picture's own duration. Across a serial change the result is 0, so
// the first picture after a seek does not wait for the old one.
double frameDuration(const VideoState& vs, const QueuedFrame* current, const QueuedFrame* next) {
    if (current->serial != next->serial)
        return 0.0;
    const double duration = next->pts - current->pts;
    if (std::isnan(duration) || duration <= 0 || duration > vs.maxFrameDuration)
        return current->duration;
    return duration;
}

// Two or fewer packets in either queue slow the clock by 0.001 per pass, down to 0.9, so the queue
// can fill; more than ten in both speed it up, to at most 1.01. A stream that is absent counts as
// full and never as low, so it does not hold the other back.
void updateExternalClockSpeed(VideoState& vs) {
    const bool videoLow =
        vs.videoStreamIndex.load() >= 0 && vs.videoQueue.packetCount() <= kExternalClockMinFrames;
    const bool audioLow =
        vs.audioStreamIndex.load() >= 0 && vs.audioQueue.packetCount() <= kExternalClockMinFrames;
    const bool videoHigh =
        vs.videoStreamIndex.load() < 0 || vs.videoQueue.packetCount() > kExternalClockMaxFrames;
    const bool audioHigh =
        vs.audioStreamIndex.load() < 0 || vs.audioQueue.packetCount() > kExternalClockMaxFrames;
    const double speed = vs.externalClock.speed();
    if (videoLow || audioLow) {
        vs.externalClock.setSpeed(
            std::max(kExternalClockSpeedMin, speed - kExternalClockSpeedStep));
    } else if (videoHigh && audioHigh) {
        vs.externalClock.setSpeed(
            std::min(kExternalClockSpeedMax, speed + kExternalClockSpeedStep));
    } else if (speed != 1.0) {
        // The quotient is just the sign of the deviation: 0.998 steps up to 0.999. The test for
        // 1.0 above keeps it from dividing zero by zero.
        vs.externalClock.setSpeed(speed +
                                  kExternalClockSpeedStep * (1.0 - speed) / std::fabs(1.0 - speed));
    }
}

void expireSubtitles(VideoState& vs) {
    FrameRing& ring = vs.subtitleRing;
    const double videoTime = vs.videoClock.pts();
    while (ring.remaining() > 0) {
        QueuedFrame* current = ring.peekCurrent();
        QueuedFrame* next = ring.remaining() > 1 ? ring.peekNext() : nullptr;
        // A subtitle goes when a seek has outdated it, when its end has passed (pts 10 with an end
        // of 2000 ms: after 12 s) or when the next one has begun. While the video clock has no
        // time, both time tests are false.
        const bool stale =
            current->serial != vs.subtitleQueue.serial() ||
            videoTime > current->pts + current->subtitle.end_display_time / 1000.0 ||
            (next && videoTime > next->pts + next->subtitle.start_display_time / 1000.0);
        if (!stale)
            break;
        ring.advance();
    }
}

// The picture of a seek while paused is shown: the clocks stay paused at the seek's target
// (set by the read thread); those without a time (after a seek by bytes) take the picture's.
// The video clock is set anew, so a resume counts the frame timer from this moment.
void holdClocksAtSeekPicture(VideoState& vs, const QueuedFrame& picture) {
    const double videoTime = vs.videoClock.get();
    vs.videoClock.set(std::isnan(videoTime) ? picture.pts : videoTime, picture.serial);
    if (vs.audioStreamIndex.load() >= 0 && std::isnan(vs.audioClock.get()))
        vs.audioClock.set(picture.pts, vs.audioQueue.serial());
    if (std::isnan(vs.externalClock.get()))
        vs.externalClock.set(picture.pts, vs.externalClock.serial());
}

void endSeekPictureWait(VideoState& vs, int shownSerial) {
    // Ends the wait only if it is still for the shown serial; one set meanwhile for a newer seek
    // stays.
    int expected = shownSerial;
    vs.seekPictureSerial.compare_exchange_strong(expected, -1);
}

// With framedrop at -1 late pictures are dropped unless video is the master; 0 keeps them and 1
// drops them under any master. A repeated picture may be dropped in each case.
bool mayDropFrames(const VideoState& vs, int forced) {
    return forced || vs.opts.framedrop > 0 ||
           (vs.opts.framedrop && masterSyncType(vs) != kSyncVideoMaster);
}

// Returns false when the pass ended early, waiting for the current picture's time.
bool refreshVideo(VideoState& vs, double* remainingTime) {
    FrameRing& ring = vs.pictureRing;
    // Nonzero while the pass repeats a picture: no delay, no clock update and no count as a late
    // drop. It must be cleared whenever the ring moves on, because the next picture is a new one.
    int forced = 0;
    if (vs.forceRefresh.load()) {
        // Show the last shown picture again.
        forced = ring.shown();
        ring.setShown(0);
    }
    for (;;) {
        if (ring.remaining() == 0)
            return true;
        QueuedFrame* last = ring.peekLastShown();
        QueuedFrame* current = ring.peekCurrent();
        if (current->serial != vs.videoQueue.serial()) {
            ring.advance();
            forced = 0;
            continue;
        }
        // The first picture of a new serial is timed from now; the old timer belongs to the
        // position before the seek.
        if (!forced && last->serial != current->serial)
            vs.frameTimer = nowSeconds();
        if (!vs.paused.load()) {
            const double lastDuration = frameDuration(vs, last, current);
            const double delay = forced ? 0.0 : computeTargetDelay(lastDuration, vs);
            const double time = nowSeconds();
            // With the timer at 5.00, a delay of 0.04 and the time 5.01, the wait is cut to 0.03
            // and the picture stays current.
            if (!forced && time < vs.frameTimer + delay) {
                *remainingTime = std::min(vs.frameTimer + delay - time, *remainingTime);
                return false;
            }
            // Adding the delay instead of taking the present time keeps small lateness from piling
            // up. Only when more than 0.1 s behind does the timer jump to now.
            vs.frameTimer += delay;
            if (delay > 0 && time - vs.frameTimer > kSyncThresholdMax)
                vs.frameTimer = time;
            {
                SdlLock lock(ring.mutex());
                if (!forced && !std::isnan(current->pts)) {
                    vs.videoClock.set(current->pts, current->serial);
                    vs.externalClock.follow(vs.videoClock);
                }
            }
            if (ring.remaining() > 1) {
                QueuedFrame* next = ring.peekNext();
                const double duration = frameDuration(vs, current, next);
                // The current picture is skipped once its successor is due as well: timer 5.04,
                // duration 0.04, time past 5.08. The last picture in the ring is never dropped
                // this way, and a single step shows its picture even when late.
                if (!vs.step.load() && mayDropFrames(vs, forced) &&
                    time > vs.frameTimer + duration) {
                    if (!forced)
                        vs.frameDropsLate.fetch_add(1);
                    ring.advance();
                    forced = 0;
                    continue;
                }
            }
            if (vs.subtitleStreamIndex.load() >= 0)
                expireSubtitles(vs);
        }
        if (vs.showMode.load() == kShowModeVideo)
            displayCurrentFrame(vs);
        if (vs.paused.load() && !forced)
            holdClocksAtSeekPicture(vs, *current);
        endSeekPictureWait(vs, current->serial);
        // Only after the display, which reads the ring's current slot.
        ring.advance();
        // A step lets playback run for one picture; once that is shown, playback pauses again.
        if (vs.step.load() && !vs.paused.load())
            togglePausedState(vs);
        return true;
    }
}

} // namespace

double computeTargetDelay(double delay, VideoState& vs) {
    double diff = 0.0;
    if (masterSyncType(vs) != kSyncVideoMaster) {
        diff = vs.videoClock.get() - masterClockTime(vs);
        // The tolerated difference is the delay itself, held within 0.04 to 0.1 s.
        const double threshold = std::max(kSyncThresholdMin, std::min(kSyncThresholdMax, delay));
        if (!std::isnan(diff) && std::fabs(diff) < vs.maxFrameDuration) {
            // For a delay of 0.04, video 0.05 behind gives 0 and 0.05 ahead gives 0.08. A long
            // delay grows by the exact difference instead: 0.2 with video 0.15 ahead gives 0.35.
            if (diff <= -threshold)
                delay = std::max(0.0, delay + diff);
            else if (diff >= threshold && delay > kFrameDupThreshold)
                delay = delay + diff;
            else if (diff >= threshold)
                delay = 2 * delay;
        }
    }
    av_log(nullptr, AV_LOG_TRACE, "video: delay=%0.3f A-V=%f\n", delay, -diff);
    return delay;
}

void displayCurrentFrame(VideoState& vs) {
    if (!gDisplayOpened) {
        // A volume set before the first picture holds.
        vs.audioVolume.store(gSavedVolume.load());
        gDisplayOpened = 1;
    }
    if (vs.audioStreamIndex.load() >= 0 && vs.showMode.load() != kShowModeVideo)
        return;
    if (vs.videoStreamIndex.load() < 0)
        return;
    // The callback gets the slot's own buffer, which allocatePicture frees when the slot is filled
    // anew.
    QueuedFrame* slot = vs.pictureRing.peekCurrent();
    if (slot->picture && gFrameCallback)
        gFrameCallback(slot->width, slot->height, slot->picture, slot->pictureSize, slot->width,
                       slot->height, gFrameCallbackContext);
}

void allocatePicture(VideoState& vs) {
    FrameRing& ring = vs.pictureRing;
    QueuedFrame* slot = nullptr;
    int width = 0;
    int height = 0;
    {
        SdlLock lock(ring.mutex());
        slot = ring.slotAtWriteIndex();
        width = slot->width;
        height = slot->height;
    }
    // The buffer is replaced without holding the ring mutex; `allocated` is set last, under the
    // mutex, so whoever waits for it finds pointer and size complete.
    av_freep(&slot->picture);
    slot->pictureSize = 0;
    vs.audioVolume.store(gSavedVolume.load());
    // Alignment 1 means rows without padding: 1920x1080 takes 3110400 bytes.
    const int size = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, width, height, 1);
    if (size > 0) {
        slot->picture = static_cast<uint8_t*>(av_malloc(size_t(size)));
        slot->pictureSize = slot->picture ? size : 0;
    }
    SdlLock lock(ring.mutex());
    slot->allocated = 1; // also without a buffer: the decoder drops the picture then
    SDL_CondSignal(ring.cond());
}

void refreshPass(VideoState& vs, double* remainingTime) {
    if (!vs.paused.load() && masterSyncType(vs) == kSyncExternalClock && vs.realtime)
        updateExternalClockSpeed(vs);
    if (vs.showMode.load() != kShowModeVideo && vs.audioStreamIndex.load() >= 0) {
        const double time = nowSeconds();
        // Due on request or 20 ms after the last time: last at 3.000 and now 3.005 leaves a wait
        // of 0.015.
        if (vs.forceRefresh.load() || vs.lastAudioDisplayTime + kAudioDisplayInterval < time) {
            displayCurrentFrame(vs);
            vs.lastAudioDisplayTime = time;
        }
        *remainingTime =
            std::min(*remainingTime, vs.lastAudioDisplayTime + kAudioDisplayInterval - time);
    }
    if (vs.videoStreamIndex.load() >= 0 && !refreshVideo(vs, remainingTime))
        return; // the refresh request stays for the next pass
    vs.forceRefresh.store(0);
}

} // namespace qkplayer
