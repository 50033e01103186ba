// The seek preview's calls (KNX_*): sessions of the decoder handles with a fixed picture size
// and numbering rate, and a picture buffer that the session keeps.
#include "DecodeSession.h"
#include "qxdec.h"
#include "slideshow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Pins the layout that callers fill in, as for the records of the decoder calls.
static_assert(sizeof(FrameDecodeParams) == 56);
static_assert(offsetof(FrameDecodeParams, pixel_format) == 12);
static_assert(offsetof(FrameDecodeParams, frame_rate) == 16);
static_assert(offsetof(FrameDecodeParams, audio_bits) == 32);
static_assert(offsetof(FrameDecodeParams, start_seconds) == 40);
static_assert(offsetof(FrameDecodeParams, end_seconds) == 48);

namespace {

int pictureFor(qxdec::DecodeSession& session, int number, uint8_t** rgba) {
    if (number < 0)
        return kKNXNoFrame;
    const AVFrame* decoded = nullptr;
    // Numbers count at the preview's rate, not the source's: number 50 at 25 frames/s asks for 2.0
    // s, whatever the rate of the file.
    const int result =
        session.picker->frameStartingAt(double(number) / session.previewRate, decoded);
    if (result == kKNYErrorEndOfStream)
        return kKNXNoFrame;
    // kKNXNoFrame and kKNYErrorArgument are both -1, so an argument error has to become -7 or the
    // caller would take it for a missing frame.
    if (result != kKNYOk)
        return result == kKNYErrorArgument ? kKNXErrorArgument : result;
    const qxdec::PictureGeometry shown = session.source->geometry(*decoded);
    // The width alone decides, because KNX_StartFrameDecode refuses a size with only one side set.
    const qxdec::PictureGeometry geometry =
        session.previewWidth > 0
            ? qxdec::RgbaConverter::resized(shown, session.previewWidth, session.previewHeight)
            : shown;
    // The resize may move the buffer and the conversion overwrites it, which is why a picture
    // given earlier is good only until the next call.
    session.previewPicture.resize(size_t(geometry.width) * size_t(geometry.height) * 4);
    if (session.previewPicture.empty() ||
        !session.converter.convert(*decoded, geometry, session.previewPicture.data()))
        return kKNYErrorDecode;
    *rgba = session.previewPicture.data();
    return kKNYOk;
}

} // namespace

extern "C" int KNX_StartFrameDecode(const SSVideoInfo* info, int videoStream, int flags,
                                    KNYHandle* handle, const FrameDecodeParams* params) {
    if (handle)
        *handle = 0;
    // Width and height must both be positive or both not. The finite check covers NaN, which would
    // pass through the later comparisons as "use the source's rate".
    if (!info || !params || !handle || flags != 0 || params->pixel_format != kKNYPixelFormatRGBA ||
        params->width > 8192 || params->height > 8192 ||
        (params->width > 0) != (params->height > 0) || !std::isfinite(params->frame_rate))
        return kKNYErrorArgument;
    // The length is bounded by the field, as the name may lack its NUL. A name that fills the
    // whole field is refused below, since it may have been cut.
    const std::string path(info->FileName, strnlen(info->FileName, sizeof info->FileName));
    if (path.empty() || path.size() == sizeof info->FileName)
        return kKNYErrorArgument;
    try {
        std::shared_ptr<qxdec::DecodeSession> session;
        const int result = qxdec::openSession(path.c_str(), videoStream, session);
        if (result != kKNYOk)
            return result;
        // Stricter than KNYStartDecode, which also opens files without video: a preview has
        // nothing to show for them.
        if (!session->source->hasVideo())
            return kKNYErrorNoVideo;
        session->previewRate =
            params->frame_rate > 0.0 ? params->frame_rate : session->source->frameRate();
        // Written as a negation so that a NaN rate fails as well; pictureFor divides by this
        // value.
        if (!(session->previewRate > 0.0))
            return kKNYErrorDecode;
        // Negative sizes become 0, which pictureFor reads as the source's own size.
        session->previewWidth = std::max(0, params->width);
        session->previewHeight = std::max(0, params->height);
        *handle = qxdec::sessions().add(std::move(session));
        return kKNYOk;
    } catch (...) {
        return kKNYErrorMemory;
    }
}

extern "C" int KNX_GetTotalFrames(KNYHandle handle) {
    try {
        const std::shared_ptr<qxdec::DecodeSession> session = qxdec::sessions().find(handle);
        if (!session || !(session->previewRate > 0.0))
            return kKNYErrorArgument;
        const double frames = session->source->durationSeconds() * session->previewRate;
        // Capped while still a double, because a larger value would not fit the int: 10.01 s at
        // 29.97 frames/s is 299.9997 and gives 300.
        return int(std::min<double>(std::llround(frames), INT32_MAX));
    } catch (...) {
        return kKNYErrorMemory;
    }
}

extern "C" int KNX_GetFrame(KNYHandle handle, int frame, uint8_t** rgba, uint8_t*,
                            int* audioLength) {
    // Both outputs are reset before the session is looked up, so a failed call leaves no old
    // length or pointer behind.
    if (audioLength)
        *audioLength = 0;
    if (!rgba)
        return kKNXErrorArgument;
    *rgba = nullptr;
    try {
        const std::shared_ptr<qxdec::DecodeSession> session = qxdec::sessions().find(handle);
        if (!session || !(session->previewRate > 0.0))
            return kKNXErrorArgument;
        return pictureFor(*session, frame, rgba);
    } catch (...) {
        return kKNYErrorMemory;
    }
}

extern "C" void KNX_EndFrameDecode(KNYHandle handle) {
    // Both interfaces keep their sessions in the same table. The preview picture belongs to the
    // session and goes with it.
    KNYEndDecode(handle);
}
