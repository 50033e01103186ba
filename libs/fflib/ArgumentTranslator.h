#pragma once
// Turns a job's argument vector (as the application builds it, argv[0] a dummy name) into the
// arguments Debian's ffmpeg program takes, without the program name. Pure apart from the project
// input renderer, which is passed in so tests can replace it.
#include "ProjectInput.h"

#include <functional>
#include <string>
#include <vector>

namespace fflib {

struct TranslatedArguments {
    std::vector<std::string> args; // ffmpeg's arguments after the program name
    std::string error;             // non-empty: the job cannot run, for the user
    bool ok() const { return error.empty(); }
};

using ProjectInputRenderer = std::function<bool(const std::string& projectPath, double startSeconds,
                                                double durationSeconds, ProjectInput& out)>;

// What changes on the way:
// - every input and output path gets "file:" (so no path is read as a protocol or an option);
// - "-allow_sw" and its value are dropped; codec options with an empty value are dropped;
// - encoders of the original platform are mapped to Debian's (h264_videotoolbox -> libx264, ...);
// - "-vol N" becomes the audio filter "volume=N/256", merged into the output's "-af"/"-filter:a";
// - a project (.ktpj) input is rendered by `renderProject`, taking the "-ss"/"-t" before it;
// - stray empty words (not option values) are dropped; everything else passes as written.
TranslatedArguments translateJobArguments(const std::vector<std::string>& jobArgs,
                                          const ProjectInputRenderer& renderProject);
TranslatedArguments translateJobArguments(const std::vector<std::string>& jobArgs);

} // namespace fflib
