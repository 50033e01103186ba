#pragma once
// Turns a planar YUV 4:2:0 picture into an RGB image with swscale (ITU-R BT.601, limited
// range, as the GL shader does). Keeps its scaler between calls of the same size.
#include "FfmpegHandles.h"
#include "VideoFrameSlot.h"

#include <QImage>

class YuvImageConverter {
public:
    YuvImageConverter() = default;
    YuvImageConverter(const YuvImageConverter&) = delete;
    YuvImageConverter& operator=(const YuvImageConverter&) = delete;

    // A picture-sized RGB32 image; a null image for no picture or when the scaler fails.
    QImage convert(const VideoPicture& picture);

private:
    ff::ScalerPtr m_scaler;
};
