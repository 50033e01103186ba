#include "PlayerGlobals.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/time.h>
}

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace qkplayer {

SDL_mutex* gPlayerMutex = nullptr;
VideoState* gCurrentVideoState = nullptr;
std::atomic<int> gReachedEof{0};
FFplayFrameCallback gFrameCallback = nullptr;
void* gFrameCallbackContext = nullptr;
std::atomic<int> gSavedVolume{128};
int gDisplayOpened = 0;

double nowSeconds() {
    return double(av_gettime_relative()) / 1000000.0;
}

namespace {

bool gSdlStarted = false;
std::string gSdlError;      // why SDL did not start; written once by startSdl
std::string gSdlAudioError; // why there is no audio device; empty when there is one

void startSdl() {
    // Qt draws every picture: SDL must never open a window.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SDL's event loop turns SIGINT and SIGTERM into its quit event; the application keeps
    // its own handling of those signals.
    struct sigaction oldInt = {};
    struct sigaction oldTerm = {};
    sigaction(SIGINT, nullptr, &oldInt);
    sigaction(SIGTERM, nullptr, &oldTerm);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
        gSdlError = SDL_GetError();
        av_log(nullptr, AV_LOG_FATAL, "Could not initialize SDL - %s\n", gSdlError.c_str());
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        gSdlAudioError = SDL_GetError();
        av_log(nullptr, AV_LOG_WARNING, "No audio output: %s\n", gSdlAudioError.c_str());
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    SDL_EventState(SDL_ACTIVEEVENT, SDL_IGNORE);
    SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_EventState(SDL_MOUSEBUTTONDOWN, SDL_IGNORE);
    SDL_EventState(SDL_MOUSEBUTTONUP, SDL_IGNORE);
    avformat_network_init();
    gPlayerMutex = SDL_CreateMutex();
    gSdlStarted = gPlayerMutex != nullptr;
}

} // namespace

bool ensureSdlStarted() {
    static std::once_flag once;
    std::call_once(once, startSdl);
    return gSdlStarted;
}

const std::string& sdlStartError() {
    return gSdlError;
}

const std::string& sdlAudioError() {
    return gSdlAudioError;
}

void pushPlaybackEvent(int type, VideoState* vs) {
    SDL_Event event = {};
    event.type = Uint8(type);
    event.user.type = Uint8(type);
    event.user.code = vs->playbackSerial;
    event.user.data1 = vs;
    SDL_PushEvent(&event);
    wakeEventThread();
}

namespace {
// The permanent event thread may still wait here while the process exits, so the wake-up is
// never destroyed (a condition variable destroyed under a waiter is undefined).
struct EventThreadWake {
    std::mutex mutex; // a leaf: held only around the flag
    std::condition_variable condition;
    bool requested = false;
};
EventThreadWake& eventThreadWake() {
    static EventThreadWake* const wake = new EventThreadWake;
    return *wake;
}
} // namespace

void waitForEventThreadWake(double seconds) {
    EventThreadWake& wake = eventThreadWake();
    std::unique_lock<std::mutex> lock(wake.mutex);
    wake.condition.wait_for(lock, std::chrono::duration<double>(seconds),
                            [&wake] { return wake.requested; });
    wake.requested = false;
}

void wakeEventThread() {
    EventThreadWake& wake = eventThreadWake();
    {
        const std::lock_guard<std::mutex> lock(wake.mutex);
        wake.requested = true;
    }
    wake.condition.notify_one();
}

} // namespace qkplayer

extern "C" int FFplay_startSdl(char* errorText, int errorTextSize) {
    const bool started = qkplayer::ensureSdlStarted();
    const std::string& reason = started ? qkplayer::sdlAudioError() : qkplayer::sdlStartError();
    if (errorText && errorTextSize > 0)
        std::snprintf(errorText, size_t(errorTextSize), "%s", reason.c_str());
    if (!started)
        return -1;
    return reason.empty() ? 0 : 1;
}
