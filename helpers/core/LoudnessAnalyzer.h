#pragma once
// Decodes the best audio stream of a file with the FFmpeg libraries and measures its integrated
// loudness and sample peak with libebur128.
#include <cstdint>
#include <string>

namespace gaincore {

struct LoudnessMeasurement {
    bool ok = false;
    std::string error;         // why the measurement failed
    double integratedLufs = 0; // EBU R 128 integrated loudness
    double samplePeak = 0;     // largest absolute sample, 1.0 = full scale
    int audioOrdinal = -1;     // its position among the container's audio streams
    int codecId = 0;           // AVCodecID of the measured stream
    int64_t bitRate = 0;       // bits per second of the stream (or of the file), 0 when unknown
    std::string formatName;    // the demuxer's name list, e.g. "mov,mp4,m4a,3gp,3g2,mj2"
};

// The loudness meter's measuring block: integrated loudness needs at least this much sound.
inline constexpr double kMeasuringBlockSeconds = 0.4;

// Why a file that decodes could not be measured (the `error` of the measurement).
inline constexpr const char* kTooShortText = "too short to measure (less than 0.4 s of sound)";
inline constexpr const char* kSilentText = "no audible audio to measure";

LoudnessMeasurement measureLoudness(const std::string& path);

} // namespace gaincore
