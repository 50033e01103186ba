// The engine's permanent event thread (`FFplay_init`): refresh passes, picture-buffer
// allocations and quit handling, each under gPlayerMutex.
#include "PlayerGlobals.h"
#include "RefreshPass.h"
#include "cmdutils.h"

namespace qkplayer {

namespace {

constexpr double kRefreshRate = 0.01;

// The playback the event names, when it is still the running one (matched by serial).
VideoState* runningPlaybackFor(const SDL_Event& event) {
    VideoState* vs = gCurrentVideoState;
    return vs && vs->playbackSerial == event.user.code ? vs : nullptr;
}

// Quit handling: the playback goes, the process goes on (the next start sets everything up
// again).
void shutdownPlayback(VideoState* vs) {
    destroyVideoState(vs);
    gCurrentVideoState = nullptr;
    uninit_opts();
    av_log(nullptr, AV_LOG_QUIET, "%s", "");
}

void runRefresh(double* remainingTime) {
    SdlLock lock(gPlayerMutex);
    VideoState* vs = gCurrentVideoState;
    if (!vs)
        return;
    // While paused a pass runs to show the last picture again or the picture of a seek.
    const bool paused = vs->paused.load();
    if (vs->showMode.load() != kShowModeNone &&
        (!paused || vs->forceRefresh.load() || vs->seekPictureSerial.load() >= 0))
        refreshPass(*vs, remainingTime);
}

void handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: {
        SdlLock lock(gPlayerMutex);
        if (gCurrentVideoState)
            shutdownPlayback(gCurrentVideoState);
        break;
    }
    case kQuitEvent: {
        SdlLock lock(gPlayerMutex);
        if (VideoState* vs = runningPlaybackFor(event))
            shutdownPlayback(vs);
        break;
    }
    case kAllocEvent: {
        SdlLock lock(gPlayerMutex);
        if (VideoState* vs = runningPlaybackFor(event))
            allocatePicture(*vs);
        break;
    }
    default:
        break;
    }
}

} // namespace

} // namespace qkplayer

extern "C" void FFplay_init(void) {
    using namespace qkplayer;
    if (!ensureSdlStarted())
        av_log(nullptr, AV_LOG_FATAL, "The player's event thread runs without SDL\n");
    double remainingTime = 0.0;
    for (;;) {
        SDL_Event event;
        SDL_PumpEvents();
        while (gPlayerMutex == nullptr ||
               SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) <= 0) {
            if (remainingTime > 0.0)
                waitForEventThreadWake(remainingTime);
            remainingTime = kRefreshRate;
            if (gPlayerMutex)
                runRefresh(&remainingTime);
            SDL_PumpEvents();
        }
        handleEvent(event);
    }
}
