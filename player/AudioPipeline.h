#pragma once
// The audio decode thread and its filter graph: frames from the decoder are normalised to
// signed 16-bit samples by the graph and wait in the sample ring for the device callback.
#include "VideoState.h"

namespace qkplayer {

// With `forceOutputFormat` the graph converts to the device format.
int buildAudioFilterGraph(VideoState& vs, bool forceOutputFormat);

int audioDecodeThreadMain(void* arg); // arg: the VideoState

} // namespace qkplayer
