// The C interface of the frame-decoding library: decoder handles over a frame source (a media
// file or a project), its picker and RgbaConverter.
#include "qxdec.h"

#include "DecodeSession.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>

// Callers read these records by their fixed layout, so a field that moves or changes size must
// stop the build here instead of shifting what they read.
static_assert(sizeof(KNYMediaInfo) == 280);
static_assert(offsetof(KNYMediaInfo, duration_ms) == 192);
static_assert(offsetof(KNYMediaInfo, frame_rate) == 224);
static_assert(offsetof(KNYMediaInfo, video_stream_index) == 260);
static_assert(offsetof(KNYMediaInfo, video_stream_count) == 272);
static_assert(sizeof(DecodedFrame) == 48);
static_assert(offsetof(DecodedFrame, data) == 0);
static_assert(offsetof(DecodedFrame, data_size) == 8);
static_assert(offsetof(DecodedFrame, pts_ms) == 16);
static_assert(offsetof(DecodedFrame, key_frame) == 32);
static_assert(offsetof(DecodedFrame, width) == 36);
static_assert(offsetof(DecodedFrame, height) == 40);

using qxdec::DecodeSession;
using qxdec::sessions;

namespace {

// Freeing through KNYFreeFrame releases the picture along with the record, so each early return in
// deliver cleans up a half-made frame.
struct FrameFree {
    void operator()(DecodedFrame* frame) const { KNYFreeFrame(frame); }
};

// Turns the picker's answer into a new DecodedFrame.
int deliver(DecodeSession& session, int result, const AVFrame* decoded, DecodedFrame** out) {
    // `decoded` is used only past this check; after a failed pick it may still be null.
    if (result != kKNYOk)
        return result;
    const qxdec::FrameSource& source = *session.source;
    const qxdec::PictureGeometry geometry = source.geometry(*decoded);
    // Multiplied as size_t so the product does not overflow int before the check below. data_size
    // is an int32_t, which sets the upper limit; a 1920 x 1080 picture takes 8294400 bytes.
    const size_t bytes = size_t(geometry.width) * size_t(geometry.height) * 4;
    if (bytes == 0 || bytes > size_t(INT32_MAX))
        return kKNYErrorDecode;
    std::unique_ptr<DecodedFrame, FrameFree> frame(
        static_cast<DecodedFrame*>(std::calloc(1, sizeof(DecodedFrame))));
    // Both blocks come from the C allocator because KNYFreeFrame hands them to std::free. The
    // zeroed record has a null data pointer if the second allocation fails.
    if (!frame || !(frame->data = static_cast<uint8_t*>(std::malloc(bytes))))
        return kKNYErrorMemory;
    if (!session.converter.convert(*decoded, geometry, frame->data))
        return kKNYErrorDecode;
    // Time and number derive from this one value and so agree: 0.5 s at 30 frames/s gives 500 ms
    // and frame 15.
    const double seconds = session.picker->seconds();
    frame->data_size = int32_t(bytes);
    frame->pixel_format = kKNYPixelFormatRGBA;
    frame->pts_ms = std::llround(seconds * 1000);
    frame->frame_number = std::llround(seconds * source.frameRate());
    frame->key_frame = decoded->key_frame;
    frame->width = geometry.width;
    frame->height = geometry.height;
    *out = frame.release();
    return kKNYOk;
}

// The common part of the three frame calls: checks, the session, no exception out.
template <typename Pick>
int decodeWith(KNYHandle handle, int pixelFormat, DecodedFrame** frame, Pick pick) {
    // Tested before anything is written. After this, *frame is null on every failure, and
    // KNYFreeFrame accepts null, so a caller may free without looking at the result.
    if (!frame)
        return kKNYErrorArgument;
    *frame = nullptr;
    if (pixelFormat != kKNYPixelFormatRGBA)
        return kKNYErrorArgument;
    try {
        // This shared pointer keeps the session alive until the call returns, even if its handle
        // is removed meanwhile.
        const std::shared_ptr<DecodeSession> session = sessions().find(handle);
        if (!session)
            return kKNYErrorArgument;
        const AVFrame* decoded = nullptr;
        const int result = pick(*session->picker, decoded);
        return deliver(*session, result, decoded, frame);
    } catch (...) {
        // Whatever was thrown, the caller sees the memory code.
        return kKNYErrorMemory;
    }
}

} // namespace

// No exception may cross the C interface: a failed allocation is reported as such.
extern "C" int KNYStartDecode(const char* path, int videoStream, int flags, KNYHandle* handle) {
    // Cleared ahead of the checks so that a failed start leaves 0, which is never a valid handle.
    if (handle)
        *handle = 0;
    if (!path || !*path || !handle || flags != 0)
        return kKNYErrorArgument;
    try {
        std::shared_ptr<DecodeSession> session;
        // The session enters the table only after it has opened, so a failed open leaves no handle
        // to close.
        const int result = qxdec::openSession(path, videoStream, session);
        if (result != kKNYOk)
            return result;
        *handle = sessions().add(std::move(session));
        return kKNYOk;
    } catch (...) {
        return kKNYErrorMemory;
    }
}

extern "C" int KNYGetMediaInfoFromHandle(KNYHandle handle, KNYMediaInfo** info) {
    if (!info)
        return kKNYErrorArgument;
    *info = nullptr;
    try {
        const std::shared_ptr<DecodeSession> session = sessions().find(handle);
        if (!session)
            return kKNYErrorArgument;
        // Zeroed because a source fills in only what it knows: a project sets no bit rate, for
        // instance, which then reads as 0, unknown.
        auto* record = static_cast<KNYMediaInfo*>(std::calloc(1, sizeof(KNYMediaInfo)));
        if (!record)
            return kKNYErrorMemory;
        session->source->describe(*record);
        *info = record;
        return kKNYOk;
    } catch (...) {
        return kKNYErrorMemory;
    }
}

extern "C" void KNYFreeMediaInfo(KNYMediaInfo* info) {
    std::free(info);
}

extern "C" int KNYDecodeVideoNext(KNYHandle handle, int pixelFormat, DecodedFrame** frame) {
    return decodeWith(
        handle, pixelFormat, frame,
        [](qxdec::FramePicker& picker, const AVFrame*& decoded) { return picker.next(decoded); });
}

extern "C" int KNYDecodeVideoFrame(KNYHandle handle, int pixelFormat, int64_t frameNumber,
                                   DecodedFrame** frame) {
    return decodeWith(handle, pixelFormat, frame,
                      [frameNumber](qxdec::FramePicker& picker, const AVFrame*& decoded) {
                          return picker.frameNumber(frameNumber, decoded);
                      });
}

extern "C" int KNYDecodeVideoAtTime(KNYHandle handle, int pixelFormat, double seconds,
                                    DecodedFrame** frame) {
    return decodeWith(handle, pixelFormat, frame,
                      [seconds](qxdec::FramePicker& picker, const AVFrame*& decoded) {
                          // NaN and infinities are turned away here, before the picker would have
                          // to compare or convert them.
                          return std::isfinite(seconds) ? picker.frameShownAt(seconds, decoded)
                                                        : int(kKNYErrorArgument);
                      });
}

extern "C" void KNYFreeFrame(DecodedFrame* frame) {
    if (!frame)
        return;
    // The picture goes first, as its pointer lives in the record.
    std::free(frame->data);
    std::free(frame);
}

extern "C" void KNYEndDecode(KNYHandle handle) {
    try {
        // Drops the table's hold on the session; a call still holding its own shared pointer keeps
        // it until that call ends.
        sessions().remove(handle);
    } catch (...) {
        // Nothing to report: the handle is gone either way.
    }
}
