#pragma once
// Where the programs this project runs are found.
#include <string>

namespace childproc {

// The ffmpeg program: $QK_FFMPEG when it is set and not empty, else the path found at build time.
std::string ffmpegProgram();

} // namespace childproc
