/*
 * Picks the ffmpeg path at run time, reading the environment afresh on each call.
 */
#include "process/ProgramPaths.h"

#include <cstdlib>

#ifndef QK_FFMPEG_PROGRAM
#define QK_FFMPEG_PROGRAM "/usr/bin/ffmpeg"
#endif

namespace childproc {

std::string ffmpegProgram() {
    const char* overridden = std::getenv("QK_FFMPEG");
    return overridden && *overridden ? overridden : QK_FFMPEG_PROGRAM;
}

} // namespace childproc
