#pragma once
// Runs the real gain programs from the build's helpers folder and makes the test media.
#include "process/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace gaintest {

struct ProgramOutput {
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;
    // The stream the program reports on: standard error for WavGainApp, else standard output.
    std::string report;
};

std::string programPath(const std::string& name); // "WavGainApp" or "aacgain"

ProgramOutput runGain(const std::string& name, const std::vector<std::string>& args);

// Starts a program with its output dropped (for the kill tests); null when it did not start.
std::unique_ptr<childproc::ChildProcess> startGain(const std::string& name,
                                                   const std::vector<std::string>& args);

// The first number after `label` in `text`, or NaN.
double labelValue(const std::string& text, const std::string& label);

// Level on the 89 dB scale from an analysis: target offset minus the reported change plus 89.
double analysedLevel(const std::string& name, const std::string& path);

// Integrated loudness that ffmpeg's ebur128 filter reports for the file, in LUFS.
double ffmpegIntegratedLufs(const std::string& path);

// A music-like stereo signal (two modulated tones) of `seconds`, as lavfi input arguments.
std::vector<std::string> musicLikeInput(double seconds, double gainDb);

// Copy of `source` in `folder` under `name`.
std::string copyInto(const std::string& source, const std::string& folder, const std::string& name);

std::string sha256(const std::string& path);

} // namespace gaintest
