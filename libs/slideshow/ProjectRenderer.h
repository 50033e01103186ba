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
#include "ProjectRendering.h"

#include <string>

namespace slideshow {

class ProjectRenderer {
public:
    // False (with `error`) when the window is empty or a clip file is no longer acceptable.
    static bool render(const Project& project, TimeWindow window, ProjectGraph& out,
                       std::string* error = nullptr);
    // Reads the project file first (ProjectFile::read).
    static bool renderFile(const std::string& projectPath, TimeWindow window, ProjectGraph& out,
                           std::string* error = nullptr);
};

} // namespace slideshow
