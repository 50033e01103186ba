#pragma once
// Opening and closing one stream of a playback: its codec, its decoder thread and, for audio,
// the device.
#include "VideoState.h"

namespace qkplayer {

int openStreamDecoder(VideoState& vs, int streamIndex);
void closeStreamDecoder(VideoState& vs, int streamIndex);

} // namespace qkplayer
