#pragma once
// Demuxes and decodes one video stream of a file, frame by frame, with accurate seeking: after
// seek(t) the next frame is the first one shown at or after t.
#include "FrameSource.h"

#include <cstdint>
#include <memory>
#include <string>

#include "FfmpegHandles.h"

namespace qxdec {

class FrameDecoder : public FrameSource {
public:
    // Results are the kKNY* codes of qxdec.h.
    // Opens a local file; `videoStream` < 0 picks the first video stream that is not a cover
    // picture. A file without video opens, and nextFrame() then reports kKNYErrorNoVideo.
    int open(const std::string& path, int videoStream);

    // The next decoded frame, owned by the decoder and valid until the next call.
    int nextFrame(const AVFrame*& frame) override;

    // Positions the stream so that nextFrame() gives the first frame at or after `seconds`
    // from the start of the stream.
    int seek(double seconds) override;

    bool hasVideo() const override { return m_codec != nullptr; }
    AVFormatContext* format() const { return m_format.get(); }
    const AVStream* videoStream() const; // null without video
    double frameRate() const override;   // 0 when unknown
    double durationSeconds() const override;
    int64_t fileSizeBytes() const;

    // Seconds from the start of the stream at which `frame` is shown.
    double frameSeconds(const AVFrame& frame) const override;
    PictureGeometry geometry(const AVFrame& frame) const override;
    void describe(KNYMediaInfo& info) const override; // FrameDecoderInfo.cpp

private:
    int openDecoder();
    int feedDecoder();

    ff::FormatContextPtr m_format;
    ff::CodecContextPtr m_codec;
    ff::PacketPtr m_packet;
    ff::FramePtr m_frame;
    int m_streamIndex = -1;
    bool m_draining = false;  // the demuxer is exhausted; the decoder is being flushed
    int64_t m_skipBefore = 0; // after a seek: frames shown before this time are dropped
    bool m_skipping = false;
    int m_rejectedPackets = 0; // packets in a row the decoder refused
};

} // namespace qxdec
