#pragma once
// The subtitle decode thread. Subtitles are never drawn: the ring keeps their timing so the
// refresh pass can expire them.
#include "VideoState.h"

namespace qkplayer {

int subtitleDecodeThreadMain(void* arg); // arg: the VideoState

} // namespace qkplayer
