#pragma once
// One clip of a project: a file, the part of it that plays, and how its sound is treated.
#include "slideshow.h"

#include <cstdint>
#include <string>

namespace slideshow {

// The numbers are the timeline's item types.
enum class ClipKind { None = 0, Video = 4, Audio = 5 };

struct AudioSwitch {
    bool enabled = false;
    double value = 0.0; // gain for the volume, seconds for a fade
};

struct Clip {
    uint64_t id = 0;        // registry id (0: not registered)
    uint64_t projectId = 0; // project whose track holds the clip (0: in no track yet)
    ClipKind kind = ClipKind::None;
    std::string path;

    SSVideoInfo video{};          // video clips: the file's picture
    bool hasAudio = false;        // video clips: the file has a sound track
    SSAudioInfo audio{};          // audio clips: the file's sound
    double audioStartSeconds = 0; // audio clips: start of the sound's own time line

    // Trim points in the file (see slideshow.h for the time line each kind uses).
    double trimStart = -1.0;
    double trimEnd = -1.0;
    double trackStart = 0.0; // span start on the project's time line

    AudioSwitch volume{true, 1.0};
    AudioSwitch fadeIn{};
    AudioSwitch fadeOut{};
    int transitionEffect = 0;
    double transitionSeconds = 0.0;

    // The played part of the file, on the time line the trim points use.
    double fileBegin() const;
    double fileFinish() const;
    double playStart() const;
    double playEnd() const;
    double lengthSeconds() const { return playEnd() - playStart(); }
    double trackEnd() const { return trackStart + lengthSeconds(); }

    // Whether the rendered project hears this clip.
    bool audible() const;
};

} // namespace slideshow
