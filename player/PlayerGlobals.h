#pragma once
// The engine's process-wide state. gPlayerMutex guards gCurrentVideoState and the playback it
// points to for the control calls and the event thread (see player/README.md).
#include "VideoState.h"
#include "player.h"

#include <atomic>
#include <string>

namespace qkplayer {

extern SDL_mutex* gPlayerMutex;            // created once, never destroyed
extern VideoState* gCurrentVideoState;     // under gPlayerMutex
extern std::atomic<int> gReachedEof;       // set by the read thread, cleared by a start
extern FFplayFrameCallback gFrameCallback; // written by a start while no playback runs
extern void* gFrameCallbackContext;
extern std::atomic<int> gSavedVolume; // 0..128
extern int gDisplayOpened;            // under gPlayerMutex

// Makes sure SDL runs (dummy video driver, audio, event queue); false when it cannot start.
bool ensureSdlStarted();
// The reasons of the start: why SDL did not start, why there is no audio device (empty: none).
const std::string& sdlStartError();
const std::string& sdlAudioError();
// Posts `type` (kAllocEvent, kQuitEvent) for `vs` to the event thread.
void pushPlaybackEvent(int type, VideoState* vs);
// The event thread's pause between passes: up to `seconds`, ended early by wakeEventThread
// (an engine event posted, the picture of a paused seek queued).
void waitForEventThreadWake(double seconds);
void wakeEventThread();

} // namespace qkplayer
