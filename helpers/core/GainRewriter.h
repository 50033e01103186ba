#pragma once
// Changes the gain of a file in place. The new file is written beside the original and renamed
// over it only when complete, so a failure or a kill leaves the original as it was.
#include "LoudnessAnalyzer.h"

#include <string>

namespace gaincore {

enum class RewriteMethod { None = 0, Unchanged, LosslessMp3, Reencoded };

struct RewriteResult {
    bool ok = false;
    RewriteMethod method = RewriteMethod::None;
    std::string error;
};

// Whether `measurement` describes an MP3 stream that mp3gain can change without re-encoding.
bool canChangeLosslessly(const LoudnessMeasurement& measurement);

// Lossless MP3 change by whole steps of 1.505 dB with mp3gain (on a copy, then renamed).
RewriteResult applyMp3Steps(const std::string& path, int steps);

// Re-encodes the measured stream with the gain, at its own codec, sample format and bit rate;
// every other stream (cover art, further audio tracks) is copied, and tags are kept (a WAV
// file's "id3 " chunks, where its cover lives, are carried over as they are).
RewriteResult reencodeWithGain(const std::string& path, const LoudnessMeasurement& measurement,
                               double gainDb);

} // namespace gaincore
