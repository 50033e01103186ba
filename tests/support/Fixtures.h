#pragma once
// Small media files made at test time with ffmpeg's lavfi sources, cached per build.
#include <string>
#include <vector>

namespace fixtures {

// Folder that holds generated fixtures (QK_FIXTURE_DIR, else a folder under /tmp).
std::string fixtureDir();

// Returns the path of fixture `fileName`, creating it first with
// `ffmpeg -y -hide_banner -loglevel error <ffmpegArgs...> <path>` when it is not there yet.
// Safe when several test processes ask for the same fixture at once (written aside, then renamed).
// Fails the current test (and returns "") when ffmpeg fails.
std::string generate(const std::string& fileName, const std::vector<std::string>& ffmpegArgs);

// Common recipes.
std::string videoWithAudio(double seconds = 2.0); // MP4, 320x240 H.264 25 fps + AAC stereo 44.1 kHz
std::string videoOnly(double seconds = 2.0);      // MP4, 320x240 H.264, no audio
std::string audioOnly(double seconds = 2.0);      // WAV, 44.1 kHz stereo s16 sine
std::string textFile();                           // a text file that is not media
std::string emptyFile();                          // an empty file

// Runs a program (a path, or a name found in PATH) with arguments through the child runner and
// returns its exit code (-1 when it did not start or was killed); stdout goes to *output.
int runProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// ffprobe helpers for checking outputs.
std::string probeValue(const std::string& path, const std::string& streamSelector,
                       const std::string& entry); // e.g. ("v:0", "stream=codec_name")
double probeDuration(const std::string& path);

} // namespace fixtures
