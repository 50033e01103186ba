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
    double value = 0.0; // volume level for the volume, seconds for a fade
};

// How a file's pictures are turned to be seen upright, as its display matrix says: clockwise
// quarter turns, then a left-right mirror.
struct Orientation {
    int clockwiseQuarterTurns = 0; // 0..3
    bool mirrored = false;
    bool upright() const { return clockwiseQuarterTurns == 0 && !mirrored; }
    bool onItsSide() const { return clockwiseQuarterTurns % 2 != 0; }
};

// Longest time a clip, trim point or fade may name, seconds.
constexpr double kMaxSeconds = 1e7;

struct Clip {
    uint64_t id = 0;        // registry id (0: not registered)
    uint64_t projectId = 0; // project whose track holds the clip (0: in no track yet)
    ClipKind kind = ClipKind::None;
    std::string path;

    SSVideoInfo video{};          // video clips: the file's picture, as displayed
    Orientation orientation{};    // video clips: the turn that shows the picture upright
    bool hasAudio = false;        // video clips: the file has a sound track
    SSAudioInfo audio{};          // audio clips: the file's sound
    double audioStartSeconds = 0; // audio clips: start of the sound's own time line

    // Trim points in the file (see slideshow.h for the time line each kind uses).
    double trimStart = -1.0;
    double trimEnd = -1.0;
    double trackStart = 0.0; // span start on the project's time line

    // The clip dialogs' volume level: the player plays it at 20 x level percent, so level 5
    // (100 %) leaves the sound as recorded; the rendered gain is level / 5.
    static constexpr double kVolumeAsRecorded = 5.0;
    static constexpr double kMaxVolume = 100.0;
    AudioSwitch volume{true, kVolumeAsRecorded};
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

    // Whether the rendered project hears this clip, and how loud (1.0: as recorded).
    bool audible() const;
    double gain() const { return volume.value / kVolumeAsRecorded; }
};

} // namespace slideshow
