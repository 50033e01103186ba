/*
 * Serves frames by number or time from two slots: peek() decodes into the ahead slot, and
 * takeAhead() makes that frame the current one. A request is met from the current frame or by
 * decoding on where possible, and otherwise by a seek, which empties both slots. A frame found to
 * lie past the asked time stays ahead for the next request.
 */
#include "FramePicker.h"

#include "qxdec.h"

#include <utility>

namespace qxdec {
namespace {

// Decoding on is cheaper than a seek for frames this close ahead of the last one: a seek lands
// on the key frame before the target, which may be further back.
constexpr double kDecodeOnSeconds = 2.0;
// Time stamps rounded by the container.
constexpr double kTimeSlack = 1e-6;

} // namespace

FramePicker::FramePicker(FrameSource& source)
    : m_source(source), m_current(av_frame_alloc()), m_ahead(av_frame_alloc()) {}

// With an unknown rate, 0.02 s stands in, half a frame at 25 frames a second.
double FramePicker::halfFrame() const {
    const double rate = m_source.frameRate();
    return rate > 0.0 ? 0.5 / rate : 0.02;
}

int FramePicker::peek() {
    if (m_hasAhead)
        return kKNYOk;
    if (!m_current || !m_ahead)
        return kKNYErrorMemory;
    const AVFrame* decoded = nullptr;
    const int result = m_source.nextFrame(decoded);
    if (result != kKNYOk)
        return result;
    av_frame_unref(m_ahead.get());
    // The source reuses its frame on the next call, so the slot takes its own reference.
    if (av_frame_ref(m_ahead.get(), decoded) < 0)
        return kKNYErrorMemory;
    m_aheadSeconds = m_source.frameSeconds(*decoded);
    m_hasAhead = true;
    return kKNYOk;
}

void FramePicker::takeAhead() {
    // Swapping keeps both allocated frames in use; the old current frame is released from the
    // ahead slot.
    std::swap(m_current, m_ahead);
    av_frame_unref(m_ahead.get());
    m_currentSeconds = m_aheadSeconds;
    m_hasCurrent = true;
    m_hasAhead = false;
}

int FramePicker::seekTo(double seconds) {
    // Cleared before the seek, so a failed one leaves no frame from the old position to be served.
    m_hasCurrent = m_hasAhead = false;
    if (m_current)
        av_frame_unref(m_current.get());
    if (m_ahead)
        av_frame_unref(m_ahead.get());
    return m_source.seek(seconds);
}

bool FramePicker::reachableAhead(double seconds) const {
    return m_hasCurrent && seconds > m_currentSeconds &&
           seconds - m_currentSeconds <= kDecodeOnSeconds;
}

int FramePicker::next(const AVFrame*& frame) {
    frame = nullptr;
    const int result = peek();
    if (result != kKNYOk)
        return result;
    takeAhead();
    frame = m_current.get();
    return kKNYOk;
}

int FramePicker::frameNumber(int64_t number, const AVFrame*& frame) {
    frame = nullptr;
    const double rate = m_source.frameRate();
    if (!m_source.hasVideo())
        return kKNYErrorNoVideo;
    // Written as a negation so that a NaN rate is refused too.
    if (number < 0 || !(rate > 0.0))
        return kKNYErrorArgument;
    return frameStartingAt(double(number) / rate, frame);
}

int FramePicker::frameStartingAt(double seconds, const AVFrame*& frame) {
    frame = nullptr;
    if (!m_source.hasVideo())
        return kKNYErrorNoVideo;
    // At 25 frames a second, frame 10 is asked for at 0.4 s, and a current frame between about
    // 0.38 and 0.42 s is taken as it.
    const double from = seconds - halfFrame() - kTimeSlack;
    const bool currentIsIt = m_hasCurrent && m_currentSeconds >= from &&
                             m_currentSeconds < seconds + halfFrame() - kTimeSlack;
    if (!currentIsIt) {
        if (!reachableAhead(from)) {
            const int sought = seekTo(seconds);
            if (sought != kKNYOk)
                return sought;
        }
        // The current frame is missing or too early here, so at least one more is taken.
        do {
            const int result = peek();
            if (result != kKNYOk)
                return result;
            takeAhead();
        } while (m_currentSeconds < from);
    }
    frame = m_current.get();
    return kKNYOk;
}

int FramePicker::frameShownAt(double seconds, const AVFrame*& frame) {
    frame = nullptr;
    if (!m_source.hasVideo())
        return kKNYErrorNoVideo;
    const double at = seconds + kTimeSlack;
    const double frameLength = 2 * halfFrame();
    const bool onFromCurrent =
        m_hasCurrent && m_currentSeconds <= at && at - m_currentSeconds <= kDecodeOnSeconds;
    if (!onFromCurrent) {
        // Two frames early, so the frame whose span holds `seconds` is decoded, not skipped.
        const int sought = seekTo(seconds - 2 * frameLength);
        if (sought != kKNYOk)
            return sought;
    }
    for (;;) {
        const int result = peek();
        // At 25 frames a second, a last frame shown at 9.96 s serves requests up to 10.0 s.
        if (result == kKNYErrorEndOfStream && m_hasCurrent && at < m_currentSeconds + frameLength)
            break; // the last frame is still on screen
        if (result != kKNYOk)
            return result;
        // The frame ahead starts too late, so the current one is on screen.
        if (m_aheadSeconds > at) {
            if (!m_hasCurrent) // before the first frame
                takeAhead();
            break;
        }
        takeAhead();
    }
    frame = m_current.get();
    return kKNYOk;
}

} // namespace qxdec
