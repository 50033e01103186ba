#pragma once
// The sound device the player opens, replaceable so tests can stand in a device (one that records
// the opening attempts, or one that pulls samples at a real device's pace).
#include <SDL.h>

namespace qkplayer {

struct AudioDeviceOps {
    int (*open)(SDL_AudioSpec* wanted, SDL_AudioSpec* obtained) = nullptr;
    void (*pause)(int pauseOn) = nullptr;
    void (*close)() = nullptr;
    // Around changes of what the callback reads, so it never runs in between.
    void (*lock)() = nullptr;
    void (*unlock)() = nullptr;
};

// The functions in use; SDL's own unless replaced.
const AudioDeviceOps& audioDeviceOps();
// Replaces the device functions (null: SDL's own again). Only while no playback runs.
void setAudioDeviceOps(const AudioDeviceOps* ops);

} // namespace qkplayer
