#pragma once
// The video decode thread: pictures go through the caller's filters, the rotation of the
// stream, an even crop and a conversion to planar YUV 4:2:0, then into the picture ring.
#include "VideoState.h"

namespace qkplayer {

int videoDecodeThreadMain(void* arg); // arg: the VideoState

} // namespace qkplayer
