#pragma once
// Carries the tag chunks of a WAV file over to a rewritten copy. The WAV writer of the FFmpeg
// libraries takes one audio stream only, so a cover picture (kept in an "id3 " chunk) cannot go
// through it; the chunk is copied byte for byte instead.
#include <string>

namespace gaincore {

// Appends the "id3 " chunks of `original` to the end of `rewritten` and updates its RIFF size.
// True when there was nothing to carry or the chunks were appended; false (with `rewritten` maybe
// half-written, so it must not be used) when either file is not a RIFF WAVE file or on I/O errors.
bool carryWavTagChunks(const std::string& original, const std::string& rewritten);

} // namespace gaincore
