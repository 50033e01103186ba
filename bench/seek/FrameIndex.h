#pragma once
// The benchmark file carries each frame's number in its picture: ten 64 x 64 squares along the
// top-left edge, white for a 1 bit and black for a 0 bit, lowest bit first (bench/seek.sh
// draws them).
#include <cstdint>

namespace seekbench {

constexpr int kIndexBits = 10;
constexpr int kSquare = 64;

// Reads the number back from a luma plane (rows `stride` bytes apart); -1 when it does not fit.
int readFrameIndex(const uint8_t* luma, int width, int height, int stride);

} // namespace seekbench
