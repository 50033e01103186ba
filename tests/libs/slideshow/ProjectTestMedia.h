#pragma once
// Media and projects shared by the project library's tests.
#include "slideshow.h"

#include <string>
#include <vector>

namespace projecttest {

std::string clipWithSound(); // 320x240 H.264 + AAC sine, 3 s
std::string silentClip();    // 176x144 MPEG-4 part 2, 30 fps, no sound, 2.5 s
std::string music();         // WAV 1 kHz sine, 4 s
// 160x120 H.264, 3 s, whose 440 Hz sound begins 0.5 s after the picture.
std::string lateSoundClip();
// 64x48 MPEG-TS, 25 fps, 6 s, whose time line starts near 2 s; frame n has luma n + 20.
std::string lumaClip();
// A copy of `source` under `folder`, in a sub-folder and with a name full of characters that
// mean something to filter graphs: space , : ' [ ] ; and a newline.
std::string awkwardCopy(const std::string& source, const std::string& folder);

// Copies of a media file under names a project must refuse although a file is there: each
// names an existing regular copy of `source` (the relative ones from `folder`, which must be
// the current folder when they are used).
struct HostilePaths {
    std::string relative;   // "clips/a.mp4"
    std::string protocol;   // "http://example.com/a.mp4" (folders "http:" and "example.com")
    std::string fileScheme; // "file:a.mp4"
    std::string tooLong;    // absolute, over 600 bytes
};
HostilePaths makeHostilePaths(const std::string& source, const std::string& folder);

// Makes `folder` the current folder for the guard's lifetime.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::string m_previous;
};

// Two trimmed video clips (sound 0.5..2.5 s, silent 0.5..2.0 s: 2 s + 1.5 s) and a music clip
// (0..1 s of the file at 0.5 s, volume level 2.5 (half the recorded level), fades 0.25 s) at
// 320x180.
struct SampleProject {
    SSProjectHandle project = nullptr;
    SSItemHandle first = nullptr;
    SSItemHandle second = nullptr;
    SSItemHandle musicItem = nullptr;
};
SampleProject makeSampleProject(const std::string& firstClip, const std::string& secondClip);

// Appends a video file as the editor does: insert at the end, re-join behind the one before.
SSItemHandle appendVideo(SSProjectHandle project, const std::string& path);

// Runs ffmpeg over the lavfi graph; extra output arguments, then the output (a file or "-").
int runGraph(const std::string& graph, const std::vector<std::string>& outputArgs,
             std::string* output = nullptr);
// The luma of the graph's first picture, averaged.
double firstFrameLuma(const std::string& graph);
// The graph's sound, mixed to mono, 44.1 kHz floats.
std::vector<float> decodeSound(const std::string& graph);
// Root mean square of samples [fromSeconds, toSeconds).
double rms(const std::vector<float>& samples, double fromSeconds, double toSeconds);

} // namespace projecttest
