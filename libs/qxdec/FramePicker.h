#pragma once
// Frames of a FrameSource by number or by time, as well as one after the other. A frame ahead
// of the last one is reached by decoding on; one behind it, or far ahead, by a seek to the key
// frame before it and decoding forward to it.
#include "FrameSource.h"

#include <cstdint>

namespace qxdec {

class FramePicker {
public:
    explicit FramePicker(FrameSource& source);

    // Results are the kKNY* codes of qxdec.h; frames stay valid until the next call.
    // The frame after the one given last (the first one at the start).
    int next(const AVFrame*& frame);
    // Frame `number`: the first frame shown at or after number / frame rate, with half a frame
    // of slack, so numbers match DecodedFrame.frame_number.
    int frameNumber(int64_t number, const AVFrame*& frame);
    // The first frame shown at or after `seconds` less half a frame (frame numbers at another
    // rate: seconds = number / rate).
    int frameStartingAt(double seconds, const AVFrame*& frame);
    // The frame on screen at `seconds`: the last one shown at or before it (the first frame for
    // earlier times). Past the last frame's span: kKNYErrorEndOfStream.
    int frameShownAt(double seconds, const AVFrame*& frame);

    // Seconds from the start of the stream at which the frame given last is shown (read when
    // it was decoded: a source's later state does not change it).
    double seconds() const { return m_currentSeconds; }

private:
    // Decoding on from the last frame reaches `seconds` without a seek.
    bool reachableAhead(double seconds) const;
    int seekTo(double seconds);
    int peek();       // makes sure m_ahead holds the next frame
    void takeAhead(); // the frame ahead becomes the current one
    double halfFrame() const;

    FrameSource& m_source;
    ff::FramePtr m_current; // the frame given last
    ff::FramePtr m_ahead;   // the frame after it, when already decoded
    bool m_hasCurrent = false;
    bool m_hasAhead = false;
    double m_currentSeconds = 0.0;
    double m_aheadSeconds = 0.0;
};

} // namespace qxdec
