#pragma once
// Project (.ktpj) files as conversion and probe inputs. The conversion library hands a project
// path here instead of opening it as a media file.
#include "fflib.h"

#include <string>
#include <string_view>
#include <vector>

namespace fflib {

bool isProjectPath(std::string_view path);

// The ffmpeg input arguments that render `projectPath` from `startSeconds` for `durationSeconds`
// (< 0: to the end), replacing "[-ss S] [-t T] -i project.ktpj" in a job's argument vector.
// The rendered input has one video and one audio stream.
struct ProjectInput {
    std::vector<std::string> inputArgs;
    std::string error; // set when the project cannot be rendered
};
bool translateProjectInput(const std::string& projectPath, double startSeconds,
                           double durationSeconds, ProjectInput& out);

// Fills `io` from the project itself (duration, size, frame rate, audio, a non-zero file size).
// Same contract as FFMpeg_AVInfo.
int probeProject(MediaInfo* io, StreamInfo** streams);

} // namespace fflib
