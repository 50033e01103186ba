#pragma once
// Rendering timeline projects (.ktpj) for the modules that play or convert them: read a project
// file, ask its output facts, and turn a time window of it into one FFmpeg filter graph with two
// outputs, the picture at the project's size and frame rate and stereo float sound. The project
// itself stays opaque here; editing goes through slideshow.h.
#include <memory>
#include <string>

namespace slideshow {

class Project;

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

// What a project's rendering gives, known before rendering it.
struct ProjectFacts {
    int width = 0;
    int height = 0;
    double frameRate = 0.0;
    double lengthSeconds = 0.0; // 0: nothing on the time line
};

namespace rendering {

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;
// The graph's unconnected output pads: picture and sound.
inline constexpr const char* kVideoOutput = "out0";
inline constexpr const char* kAudioOutput = "out1";

// A project read from `path` (not registered with the library), or null with `error` set.
std::shared_ptr<const Project> readProject(const std::string& path, std::string* error = nullptr);

ProjectFacts facts(const Project& project);

// False (with `error`) when the window is empty or a clip file is no longer acceptable.
bool render(const Project& project, TimeWindow window, ProjectGraph& out,
            std::string* error = nullptr);
// Reads the project file first.
bool renderFile(const std::string& projectPath, TimeWindow window, ProjectGraph& out,
                std::string* error = nullptr);

} // namespace rendering
} // namespace slideshow
