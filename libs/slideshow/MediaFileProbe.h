#pragma once
// Reads what a clip needs to know about its file (size, duration, start, rate, sound) with
// libavformat. The path must already have passed ClipPath::acceptable.
#include "Clip.h"

#include <string>

struct AVStream;

namespace slideshow {

class MediaFileProbe {
public:
    // Fills clip.video (size and aspect as displayed), clip.orientation and clip.hasAudio.
    // False when the file has no picture stream.
    static bool probeVideo(const std::string& path, Clip& clip);
    // Fills clip.audio and clip.audioStartSeconds from `audioStream` (< 0: the best one).
    // False when there is no such sound stream.
    static bool probeAudio(const std::string& path, int audioStream, Clip& clip);
    // The turn and mirror the stream's display matrix asks for (upright without one).
    static Orientation orientation(const AVStream& stream);
};

} // namespace slideshow
