#pragma once
// Turns decoded frames into packed 8-bit RGBA pictures as they are meant to be seen: the sample
// aspect applied to the width, the stream's display rotation applied in quarter turns.
#include "FfmpegHandles.h"

#include <cstdint>
#include <vector>

namespace qxdec {

struct PictureGeometry {
    int scaledWidth = 0; // before rotation
    int scaledHeight = 0;
    int clockwiseQuarterTurns = 0; // 0 to 3
    int width = 0;                 // as displayed
    int height = 0;
};

class RgbaConverter {
public:
    // Clockwise turn in degrees (0, 90, 180 or 270) that shows the stream's pictures upright.
    static int clockwiseRotation(const AVStream& stream);

    // Display geometry of a `width` x `height` picture with `sampleAspect`, turned clockwise.
    static PictureGeometry geometry(int width, int height, AVRational sampleAspect,
                                    int clockwiseQuarterTurns);
    // Display geometry of a `width` x `height` picture with `sampleAspect` from `stream`.
    static PictureGeometry geometry(int width, int height, AVRational sampleAspect,
                                    const AVStream& stream);
    // The same for a decoded frame; the container's sample aspect wins over the codec's.
    static PictureGeometry geometry(const AVFrame& frame, AVFormatContext* format,
                                    const AVStream& stream);

    // The same picture scaled so that it is displayed at `width` x `height`.
    static PictureGeometry resized(const PictureGeometry& shown, int width, int height);

    // Writes geometry.width x geometry.height x 4 bytes to `destination`; false on failure.
    bool convert(const AVFrame& frame, const PictureGeometry& geometry, uint8_t* destination);

private:
    ff::ScalerPtr m_scaler;
    std::vector<uint8_t> m_unrotated; // scaled picture awaiting its turn
};

} // namespace qxdec
