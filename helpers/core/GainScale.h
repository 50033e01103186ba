#pragma once
// The loudness scale the gain programs report on: 89 dB is the reference level, which is
// -18 LUFS (ReplayGain 2), so a level in dB is the integrated loudness in LUFS plus 107.
#include <cmath>

namespace gaincore {

inline constexpr double kReferenceLevelDb = 89.0;
inline constexpr double kLufsToReferenceScaleDb = 107.0;
// One lossless MP3 gain step: the global gain field moves the level by 2^(1/4).
inline const double kMp3StepDb = 5.0 * std::log10(2.0);
// Sample values on the 16-bit scale the programs report peaks on.
inline constexpr double kFullScale16 = 32767.0;

inline double levelFromLufs(double lufs) {
    return lufs + kLufsToReferenceScaleDb;
}
inline double dbToScale(double db) {
    return std::pow(10.0, db / 20.0);
}
inline double scaleToDb(double scale) {
    return 20.0 * std::log10(scale);
}

} // namespace gaincore
