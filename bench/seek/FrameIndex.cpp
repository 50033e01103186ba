/*
 * Rebuilds a frame's number from one luma sample at the centre of each square, away from blurred
 * edges: squares 2 and 4 white give 4 + 16 = 20.
 */
#include "FrameIndex.h"

#include <cstddef>

namespace seekbench {

int readFrameIndex(const uint8_t* luma, int width, int height, int stride) {
    if (width < kIndexBits * kSquare || height < kSquare)
        return -1;
    int index = 0;
    for (int bit = 0; bit < kIndexBits; ++bit) {
        const int x = bit * kSquare + kSquare / 2;
        const int y = kSquare / 2;
        if (luma[size_t(y) * size_t(stride) + size_t(x)] > 128)
            index |= 1 << bit;
    }
    return index;
}

} // namespace seekbench
