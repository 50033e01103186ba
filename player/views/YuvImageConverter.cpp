/*
 * Converts a picture to RGB32 at its own size through a swscale context kept between calls; each
 * failure on the way ends in a null image.
 */
#include "YuvImageConverter.h"

QImage YuvImageConverter::convert(const VideoPicture& picture) {
    if (picture.empty()) {
        return {};
    }
    // sws_getCachedContext frees the context it is given when it cannot reuse it.
    m_scaler.reset(sws_getCachedContext(m_scaler.release(), picture.width, picture.height,
                                        AV_PIX_FMT_YUV420P, picture.width, picture.height,
                                        AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_scaler) {
        return {};
    }
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    const uint8_t* const sourcePlanes[3] = {picture.planeY(), picture.planeU(), picture.planeV()};
    // Rows are packed, so each stride is the plane's width: 5, 3 and 3 for a picture 5 wide.
    const int sourceStrides[3] = {picture.width, picture.chromaWidth(), picture.chromaWidth()};
    uint8_t* const targetPlanes[1] = {image.bits()};
    const int targetStrides[1] = {int(image.bytesPerLine())};
    // sws_scale returns the number of rows written; fewer than the full height counts as failure.
    if (sws_scale(m_scaler.get(), sourcePlanes, sourceStrides, 0, picture.height, targetPlanes,
                  targetStrides) != picture.height) {
        return {};
    }
    return image;
}
