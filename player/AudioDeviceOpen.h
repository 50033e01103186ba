#pragma once
// Opening the sound device with fallbacks: SDL 1.2 opens 1, 2, 4 or 6 channels, so a refused
// layout is tried with fewer channels, then at lower rates, through the device functions of
// AudioDevice.h.
#include "AudioDevice.h"
#include "VideoState.h"

namespace qkplayer {

// Opens the device for `layout` at `rate` Hz, feeding `callback` with `userdata`. Fills
// `deviceFormat` and returns the device buffer size in bytes, or -1.
int openAudioDevice(const AVChannelLayout& layout, int rate, void (*callback)(void*, Uint8*, int),
                    void* userdata, AudioFormatSpec& deviceFormat);

} // namespace qkplayer
