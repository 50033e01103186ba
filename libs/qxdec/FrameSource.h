#pragma once
// Where a decoder handle's pictures come from: a media file's video stream (FrameDecoder) or a
// timeline project's rendered picture (ProjectFrameSource). Frames come in the order they are
// shown; times are seconds from the start of the stream.
#include "RgbaConverter.h"

#include "FfmpegHandles.h"

struct KNYMediaInfo;

namespace qxdec {

class FrameSource {
public:
    virtual ~FrameSource() = default;

    // Results are the kKNY* codes of qxdec.h.
    // The next frame, owned by the source and valid until its next call.
    virtual int nextFrame(const AVFrame*& frame) = 0;
    // Positions the source so that nextFrame() gives the first frame shown at or after
    // `seconds`, with half a frame of slack for rounded time stamps.
    virtual int seek(double seconds) = 0;

    virtual bool hasVideo() const = 0;
    virtual double frameRate() const = 0;       // 0 when unknown
    virtual double durationSeconds() const = 0; // 0 when unknown
    // When the frame just given is shown; read it before the next call (a project source's
    // time line moves on with its graph).
    virtual double frameSeconds(const AVFrame& frame) const = 0;
    // How `frame` is meant to be seen (sample aspect and turn applied).
    virtual PictureGeometry geometry(const AVFrame& frame) const = 0;
    // Fills a zeroed info record.
    virtual void describe(KNYMediaInfo& info) const = 0;
};

} // namespace qxdec
