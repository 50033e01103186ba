#pragma once
// Opening the SDL audio device with fallbacks: SDL 1.2 opens 1, 2, 4 or 6 channels, so a
// refused layout is tried with fewer channels, then at lower rates. The device functions are
// replaceable so tests can stand in a device.
#include "VideoState.h"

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

// Opens the device for `layout` at `rate` Hz, feeding `callback` with `userdata`. Fills
// `deviceFormat` and returns the device buffer size in bytes, or -1.
int openAudioDevice(const AVChannelLayout& layout, int rate, void (*callback)(void*, Uint8*, int),
                    void* userdata, AudioFormatSpec& deviceFormat);

} // namespace qkplayer
