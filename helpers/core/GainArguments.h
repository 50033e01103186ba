#pragma once
// Command lines of the two gain programs.
//   WavGainApp [-n] [-g DB] [-y] FILE   -g: target offset from 89 dB; -y: change the file;
//                                       -n: do not hold the gain below clipping
//   aacgain [-r] [-k] [-c] [-d DB] FILE -d: target offset from 89 dB; -r: change the file;
//                                       -k: hold the gain below clipping; -c: ignore clipping
#include <string>
#include <vector>

namespace gaincore {

struct GainRequest {
    bool valid = false;
    std::string error;  // set when !valid
    bool apply = false; // change the file, not only analyse it
    bool preventClipping = false;
    double targetOffsetDb = 0; // target level minus 89 dB
    std::string path;
};

GainRequest parseWavGainArguments(const std::vector<std::string>& args);
GainRequest parseAacGainArguments(const std::vector<std::string>& args);

} // namespace gaincore
