#pragma once
// The device callback: converts, synchronises and mixes the playback's samples at its volume.
#include "VideoState.h"

namespace qkplayer {

constexpr int kMaxVolume = 128; // SDL's mixing scale

// Registered with the device; `userdata` is the VideoState.
void audioDeviceCallback(void* userdata, Uint8* stream, int length);

// Adds `source` (signed 16-bit native samples) to `target` at `volume` of kMaxVolume, clipped.
void mixSamplesS16(uint8_t* target, const uint8_t* source, int bytes, int volume);

} // namespace qkplayer
