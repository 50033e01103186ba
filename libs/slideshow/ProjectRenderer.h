#pragma once
// Turns a time window of a project into one FFmpeg filter graph with two outputs: [out0] the
// picture at the project's size and frame rate, [out1] stereo 44.1 kHz sound. The converter
// feeds it to ffmpeg as a lavfi input; the player's project source and the seek preview build
// their graphs here too.
//
// Main-track clips play one after the other with their trims, turned upright as their display
// matrix says, scaled to fit and padded with black. Each clip's sound gets its volume and fades; a
// clip without sound, or with its sound off, is silent for its span. Music clips play at their
// spans, mixed over the main sound. Clip paths enter the graph only through
// filtertext::filterValue.
#include "Project.h"

#include <string>

namespace slideshow {

struct TimeWindow {
    double startSeconds = 0.0;
    double durationSeconds = -1.0; // < 0: to the end of the project
};

struct ProjectGraph {
    std::string graph;
    double durationSeconds = 0.0;
    int width = 0;
    int height = 0;
    double frameRate = 0.0;
    int sampleRate = 0;
    int channels = 0;
};

class ProjectRenderer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr const char* kVideoOutput = "out0";
    static constexpr const char* kAudioOutput = "out1";

    // False (with `error`) when the window is empty or a clip file is no longer acceptable.
    static bool render(const Project& project, TimeWindow window, ProjectGraph& out,
                       std::string* error = nullptr);
    // Reads the project file first (ProjectFile::read).
    static bool renderFile(const std::string& projectPath, TimeWindow window, ProjectGraph& out,
                           std::string* error = nullptr);
};

} // namespace slideshow
