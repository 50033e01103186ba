#pragma once
// A timeline project: the output format, the main video track and the music track.
// This class owns the project-length rule; every consumer asks lengthSeconds().
#include "Clip.h"

#include <memory>
#include <string>
#include <vector>

namespace slideshow {

using ClipList = std::vector<std::shared_ptr<Clip>>;

class Project {
public:
    static constexpr int kMainTrack = 0;
    static constexpr int kMusicTrack = 1;
    static constexpr int kMinSize = 16;
    static constexpr int kMaxSize = 8192;
    static constexpr double kMinFrameRate = 1.0;
    static constexpr double kMaxFrameRate = 240.0;
    static constexpr size_t kMaxClipsPerTrack = 1000;

    uint64_t id = 0;
    int width = 1280;
    int height = 720;
    double frameRate = 24.0;
    std::string filePath; // last opened or saved

    ClipList mainTrack;
    ClipList musicTrack;
    SSVideoInfo outputRecord{}; // the copy the C interface hands out

    static bool validOutput(int width, int height, double frameRate);

    ClipList* track(int index);
    const ClipList* track(int index) const;

    // Video clips into the main track (spans re-joined), audio clips into the music track at
    // `startInTrack`. False (with `error`) when the index, the kind or the clip's state does not
    // fit.
    bool insert(int trackIndex, size_t index, const std::shared_ptr<Clip>& clip,
                double startInTrack, std::string* error = nullptr);
    std::shared_ptr<Clip> remove(int trackIndex, size_t index);

    // Main-track spans follow one another from `fromIndex` on, starting where the clip
    // before ends.
    void relinkMainTrack(size_t fromIndex = 0);

    double trackDuration(int trackIndex) const;

    // The project's length: the main track's when it has clips, else the music track's
    // (video is black then). Music past the main track's end is not heard.
    double lengthSeconds() const;

    SSVideoInfo outputInfo() const;

    // The registered ids of all clips in both tracks.
    std::vector<uint64_t> clipIds() const;
};

} // namespace slideshow
