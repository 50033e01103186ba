/*
 * Works out which part of a clip's file plays and whether it is heard, computed afresh from the
 * trim points on each call.
 */
#include "Clip.h"

#include <algorithm>

namespace slideshow {

double Clip::fileBegin() const {
    return kind == ClipKind::Video ? double(video.fStartTime) : 0.0;
}

double Clip::fileFinish() const {
    if (kind == ClipKind::Video)
        return double(video.fStartTime) + double(video.fDuration);
    return double(audio.fDuration);
}

double Clip::playStart() const {
    if (trimStart < 0)
        return fileBegin();
    return std::clamp(trimStart, fileBegin(), fileFinish());
}

double Clip::playEnd() const {
    const double start = playStart();
    // Without a start trim the end trim is ignored too: trims of -1 and 4 on a 10 second sound
    // play all 10 seconds.
    if (trimStart < 0 || trimEnd <= start)
        return fileFinish();
    return std::min(trimEnd, fileFinish());
}

bool Clip::audible() const {
    const bool hasSound = kind == ClipKind::Audio || (kind == ClipKind::Video && hasAudio);
    return hasSound && volume.enabled && volume.value > 0.0;
}

} // namespace slideshow
