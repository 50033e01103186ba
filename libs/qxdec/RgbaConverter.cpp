/*
 * Turns a decoded frame into packed RGBA in two stages. The geometry functions settle the scaled
 * size, the quarter turns and the shown size; convert then lets swscale scale and change the
 * colours, and for a turned picture copies the result pixel by pixel into place. The overloads
 * taking a frame or a stream narrow down to the one taking a number of turns, so the size rules
 * sit in one place. convert keeps its scaler and its buffer between calls, so one converter must
 * not be used by two threads at once.
 */
#include "RgbaConverter.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qxdec {

namespace {

constexpr int kBytesPerPixel = 4;

// An unknown aspect such as 0/1 counts as square pixels, which also keeps a zero out of the width
// calculation.
AVRational usableAspect(AVRational aspect) {
    return aspect.num > 0 && aspect.den > 0 ? aspect : AVRational{1, 1};
}

// Copies a packed 32-bit picture turned clockwise by `quarterTurns`.
void rotate(const uint8_t* source, int width, int height, int quarterTurns, uint8_t* destination) {
    // Row length of the destination: an odd number of turns swaps the sides.
    const int turnedWidth = quarterTurns % 2 ? height : width;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int toX = x;
            int toY = y;
            switch (quarterTurns) {
            case 1:
                // In a picture 3 wide and 2 high, the top left pixel (0, 0) goes to (1, 0), the
                // top right corner of the 2 x 3 result.
                toX = height - 1 - y;
                toY = x;
                break;
            case 2:
                toX = width - 1 - x;
                toY = height - 1 - y;
                break;
            case 3:
                toX = y;
                toY = width - 1 - x;
                break;
            default:
                break;
            }
            std::memcpy(destination + (size_t(toY) * turnedWidth + toX) * kBytesPerPixel,
                        source + (size_t(y) * width + x) * kBytesPerPixel, kBytesPerPixel);
        }
    }
}

} // namespace

int RgbaConverter::clockwiseRotation(const AVStream& stream) {
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // The matrix is nine 32-bit values; shorter side data is ignored so that nothing is read past
    // its end.
    if (!matrix || size < 9 * sizeof(int32_t))
        return 0;
    // The matrix holds the counter-clockwise turn that shows the picture upright.
    const double degrees = -av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    // A matrix that cannot be inverted to an angle gives NaN, which must not reach lround.
    if (std::isnan(degrees))
        return 0;
    // Rounds to the nearest quarter turn and brings negative ones into 0 to 3: -90 degrees gives
    // -1, then 3, so 270.
    const long quarterTurns = ((std::lround(degrees / 90.0) % 4) + 4) % 4;
    return int(quarterTurns * 90);
}

PictureGeometry RgbaConverter::geometry(int width, int height, AVRational sampleAspect,
                                        int clockwiseQuarterTurns) {
    PictureGeometry geometry;
    // The all-zero geometry returned here is one that convert refuses.
    if (width <= 0 || height <= 0)
        return geometry;
    // Only the width takes up the aspect: 720 x 576 at 16/15 becomes 768 x 576, and is shown as
    // 576 x 768 after one turn. The floor of 1 keeps very narrow aspects from rounding to nothing.
    geometry.scaledWidth =
        std::max(1, int(std::lround(width * av_q2d(usableAspect(sampleAspect)))));
    geometry.scaledHeight = height;
    geometry.clockwiseQuarterTurns = ((clockwiseQuarterTurns % 4) + 4) % 4;
    const bool onItsSide = geometry.clockwiseQuarterTurns % 2 != 0;
    geometry.width = onItsSide ? geometry.scaledHeight : geometry.scaledWidth;
    geometry.height = onItsSide ? geometry.scaledWidth : geometry.scaledHeight;
    return geometry;
}

PictureGeometry RgbaConverter::geometry(int width, int height, AVRational sampleAspect,
                                        const AVStream& stream) {
    return geometry(width, height, sampleAspect, clockwiseRotation(stream) / 90);
}

PictureGeometry RgbaConverter::resized(const PictureGeometry& shown, int width, int height) {
    PictureGeometry geometry = shown;
    // Scaling comes before turning, so the wanted size is swapped back for a picture on its side:
    // 320 x 180 after one turn is scaled to 180 x 320. Proportions are not kept.
    const bool onItsSide = shown.clockwiseQuarterTurns % 2 != 0;
    geometry.width = width;
    geometry.height = height;
    geometry.scaledWidth = onItsSide ? height : width;
    geometry.scaledHeight = onItsSide ? width : height;
    return geometry;
}

PictureGeometry RgbaConverter::geometry(const AVFrame& frame, AVFormatContext* format,
                                        const AVStream& stream) {
    const AVRational aspect = av_guess_sample_aspect_ratio(format, const_cast<AVStream*>(&stream),
                                                           const_cast<AVFrame*>(&frame));
    return geometry(frame.width, frame.height, aspect, stream);
}

bool RgbaConverter::convert(const AVFrame& frame, const PictureGeometry& geometry,
                            uint8_t* destination) {
    if (geometry.width <= 0 || geometry.height <= 0 || !destination)
        return false;
    // The cached call frees the old scaler whenever it does not return it.
    m_scaler.reset(sws_getCachedContext(m_scaler.release(), frame.width, frame.height,
                                        AVPixelFormat(frame.format), geometry.scaledWidth,
                                        geometry.scaledHeight, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                        nullptr, nullptr, nullptr));
    // After a failure the member is null, and the next call makes a new scaler.
    if (!m_scaler)
        return false;
    // Colours as the stream declares them (BT.709 for most HD video), full-range output.
    const int colorspace =
        frame.colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : int(frame.colorspace);
    // Anything not marked as full range, unspecified included, is read as limited range.
    const int fullRangeInput = frame.color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    // Set on every call, because the cached scaler is matched by size, format and flags, not by
    // these colour settings. 1 << 16 is 1.0 in 16.16 fixed point: contrast and saturation
    // unchanged.
    sws_setColorspaceDetails(m_scaler.get(), sws_getCoefficients(colorspace), fullRangeInput,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);

    const bool turned = geometry.clockwiseQuarterTurns != 0;
    const size_t scaledBytes =
        size_t(geometry.scaledWidth) * size_t(geometry.scaledHeight) * kBytesPerPixel;
    // Turning in place would overwrite pixels not yet read, so the scaled picture goes to a buffer
    // of its own first.
    if (turned)
        m_unrotated.resize(scaledBytes);
    uint8_t* scaled = turned ? m_unrotated.data() : destination;
    uint8_t* planes[4] = {scaled, nullptr, nullptr, nullptr};
    // Rows follow each other without padding, as rotate and the receivers of the picture expect.
    int strides[4] = {geometry.scaledWidth * kBytesPerPixel, 0, 0, 0};
    const int rows =
        sws_scale(m_scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    if (rows <= 0)
        return false;
    if (turned)
        rotate(scaled, geometry.scaledWidth, geometry.scaledHeight, geometry.clockwiseQuarterTurns,
               destination);
    return true;
}

} // namespace qxdec
