// The control interface of player.h: start, stop and the calls the windows poll.
#include "AudioOutput.h"
#include "PlaybackSource.h"
#include "PlayerGlobals.h"
#include "PlayerInputName.h"
#include "cmdutils.h"
#include "player.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace qkplayer {

namespace {

std::atomic<int> gNextPlaybackSerial{0};

constexpr int64_t kBytesPerSecondWithoutBitRate = 180000;

// Tears the running playback down; callers hold gPlayerMutex.
void stopLocked() {
    destroyVideoState(gCurrentVideoState);
    gCurrentVideoState = nullptr;
}

// The running playback as one control call sees it: SDL is started and gPlayerMutex is held for
// the object's lifetime. state() is null without a playback (or when SDL could not start);
// input() is null until the read thread has opened the input.
class CurrentPlayback {
public:
    CurrentPlayback() {
        if (!ensureSdlStarted())
            return;
        m_lock.emplace(gPlayerMutex);
        m_state = gCurrentVideoState;
    }
    VideoState* state() const { return m_state; }
    AVFormatContext* input() const { return m_state ? m_state->input.load() : nullptr; }

private:
    std::optional<SdlLock> m_lock;
    VideoState* m_state = nullptr;
};

int openPlayback(const std::vector<std::string>& args) {
    av_log_set_flags(AV_LOG_SKIP_REPEATED);
    init_opts();
    PlayerOptions opts;
    int ret = parsePlayerArguments(args, opts);
    if (ret < 0) {
        uninit_opts();
        return ret;
    }
    if (isProjectSourcePath(opts.inputFileName)) {
        av_log(nullptr, AV_LOG_ERROR, "%s: project files need the project source\n",
               opts.inputFileName.c_str());
        uninit_opts();
        return -1;
    }
    opts.inputFileName = playerInputName(opts.inputFileName);
    VideoState* vs = createVideoState(opts, gNextPlaybackSerial.fetch_add(1) + 1);
    if (vs) {
        // Published and started under the lock: a quit event from the read thread is handled
        // only after the thread's handle is stored.
        SdlLock lock(gPlayerMutex);
        gCurrentVideoState = vs;
        if (startReadThread(vs) == 0)
            return 0;
        stopLocked();
    }
    av_log(nullptr, AV_LOG_FATAL, "Failed to initialize VideoState!\n");
    uninit_opts();
    return -1;
}

} // namespace

} // namespace qkplayer

using namespace qkplayer;

extern "C" {

int FFplay_start(const char* path, const char* const* args, int argCount, void* context,
                 FFplayFrameCallback callback) {
    if (!path || argCount < 0 || (argCount > 0 && !args))
        return AVERROR(EINVAL);
    if (!ensureSdlStarted())
        return -1;
    {
        SdlLock lock(gPlayerMutex);
        stopLocked();
        gReachedEof.store(0);
        gDisplayOpened = 0;
    }
    cmdutil_global_varaibles_init();
    gFrameCallback = callback;
    gFrameCallbackContext = context;
    // Element 0 stands for the program; "--" keeps a path that begins with '-' a path.
    std::vector<std::string> argv;
    argv.reserve(size_t(argCount) + 3);
    argv.emplace_back("");
    for (int i = 0; i < argCount; ++i)
        argv.emplace_back(args[i] ? args[i] : "");
    argv.emplace_back("--");
    argv.emplace_back(path);
    return openPlayback(argv);
}

int FFplay_stop(void) {
    if (!ensureSdlStarted())
        return 0;
    SdlLock lock(gPlayerMutex);
    stopLocked();
    uninit_opts();
    return 0;
}

int FFplay_togglePause(void) {
    const CurrentPlayback current;
    VideoState* vs = current.state();
    if (!vs)
        return -1;
    togglePausedState(*vs);
    vs->step.store(0);
    return 0;
}

void FFplay_stepFrame(void) {
    const CurrentPlayback current;
    VideoState* vs = current.state();
    if (!vs)
        return;
    if (vs->paused.load())
        togglePausedState(*vs);
    vs->step.store(1);
}

int FFplay_seekTo(double seconds) {
    const CurrentPlayback current;
    VideoState* vs = current.state();
    const AVFormatContext* input = current.input();
    if (!input || std::isnan(seconds))
        return -1;
    // Seconds count from the start of the input; the input's own time begins at its start.
    const int64_t start = inputStartTime(input);
    const int64_t target = int64_t(seconds * 1000000.0) + start;
    const double clock = masterClockTime(*vs);
    // Without a clock yet (right after the start or a seek) the distance is unknown: 0.
    const int64_t distance =
        std::isnan(clock) ? 0
                          : int64_t((seconds - (clock - double(start) / 1000000.0)) * 1000000.0);
    requestSeek(*vs, target, distance, false);
    return -1;
}

void FFplay_seekBy(double seconds) {
    const CurrentPlayback current;
    VideoState* vs = current.state();
    AVFormatContext* input = current.input();
    if (!input || std::isnan(seconds))
        return;
    if (vs->opts.bytes) {
        int64_t position = -1;
        if (vs->videoStreamIndex.load() >= 0 && vs->pictureRing.shown())
            position = vs->pictureRing.peekLastShown()->pos;
        if (position < 0 && input->pb)
            position = avio_tell(input->pb);
        // The input's bytes per second: its bit rate / 8.
        const double d = input->bit_rate ? seconds * double(input->bit_rate) / 8.0
                                         : seconds * double(kBytesPerSecondWithoutBitRate);
        requestSeek(*vs, std::max<int64_t>(0, position + int64_t(d)), int64_t(d), true);
        return;
    }
    double position = masterClockTime(*vs);
    if (std::isnan(position))
        position = double(vs->lastSeekTarget.load()) / 1000000.0;
    const int64_t start = inputStartTime(input);
    const int64_t target = std::max(start, int64_t((position + seconds) * 1000000.0));
    requestSeek(*vs, target, int64_t(seconds * 1000000.0), false);
}

double FFplay_getPosition(void) {
    const CurrentPlayback current;
    VideoState* vs = current.state();
    const AVFormatContext* input = current.input();
    if (!input)
        return -1;
    double clock = masterClockTime(*vs);
    // While paused, a seek by time that the read thread has not made yet is already the
    // position: the clocks take its target when it is made.
    if (vs->paused.load() && vs->seekRequest.load() != kSeekNone && !vs->lastSeekByBytes.load())
        clock = double(vs->lastSeekTarget.load()) / 1000000.0;
    const double position = clock - double(inputStartTime(input)) / 1000000.0;
    if (std::isnan(position) || input->duration == AV_NOPTS_VALUE)
        return position;
    return std::min(double(input->duration) / 1000000.0, position);
}

double FFplay_getDuration(void) {
    const CurrentPlayback current;
    const AVFormatContext* input = current.input();
    if (!input)
        return -1;
    // An input without a known duration (a live stream) reads 0.
    return input->duration == AV_NOPTS_VALUE ? 0.0 : double(input->duration) / 1000000.0;
}

int FFplay_getState(void) {
    const CurrentPlayback current;
    VideoState* vs = current.state();
    if (!vs)
        return kPlayerStateNone;
    if (vs->paused.load())
        return kPlayerStatePaused;
    if (vs->abortRequest.load())
        return kPlayerStateStopping;
    if (gReachedEof.load() && vs->videoQueue.byteCount() == 0 && vs->audioQueue.byteCount() == 0)
        return kPlayerStateFinished;
    return kPlayerStatePlaying;
}

int FFplay_getVolume(void) {
    const CurrentPlayback current;
    VideoState* vs = current.state();
    if (!vs)
        return -1;
    return vs->audioVolume.load() * 100 / kMaxVolume;
}

int FFplay_setVolume(int percent) {
    const CurrentPlayback current;
    VideoState* vs = current.state();
    if (!vs)
        return -1;
    const int volume = std::clamp(percent * kMaxVolume / 100, 0, kMaxVolume);
    vs->audioVolume.store(volume);
    gSavedVolume.store(volume);
    return percent;
}

} // extern "C"
