#pragma once
// The read thread of a playback: opens the input, picks and opens the streams, then feeds the
// packet queues, carrying out seeks and loops, until the playback is torn down.
#include "VideoState.h"

namespace qkplayer {

int demuxThreadMain(void* arg); // arg: the VideoState

// The seek window for target T and distance D from the current position, both in the request's
// unit (microseconds or bytes): forward seeks land at or after T, backward ones at or before.
struct SeekWindow {
    int64_t min = INT64_MIN;
    int64_t target = 0;
    int64_t max = INT64_MAX;
};
SeekWindow seekWindow(int64_t target, int64_t distance);

// Whether a packet at `packetTime` (stream time base) lies inside "-ss" / "-t".
bool packetInPlayRange(int64_t packetTime, int64_t streamStart, AVRational timeBase,
                       int64_t startUs, int64_t durationUs);

} // namespace qkplayer
