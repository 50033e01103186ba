#pragma once
// What a measurement means for a target: the change to reach it, the clipping figures both
// programs print, and the gain that will actually be applied.
#include "GainArguments.h"
#include "LoudnessAnalyzer.h"

#include <string>

namespace gaincore {

struct GainPlan {
    double levelDb = 0;      // measured level on the 89 dB scale
    double changeDb = 0;     // target minus level
    double scale = 1;        // changeDb as a linear factor
    double peak16 = 0;       // sample peak on the 16-bit scale (32767 = full scale)
    int mp3Steps = 0;        // changeDb in whole MP3 gain steps of 1.505 dB
    double appliedDb = 0;    // gain a re-encoding change applies (capped when asked)
    int appliedMp3Steps = 0; // steps a lossless MP3 change applies (capped when asked)
};

GainPlan planGain(const LoudnessMeasurement& measurement, const GainRequest& request);

// The labelled lines each program prints for an analysis, before anything else.
std::string wavGainReport(const GainPlan& plan);
std::string aacGainReport(const GainPlan& plan);

} // namespace gaincore
