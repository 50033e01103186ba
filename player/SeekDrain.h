#pragma once
// Gets the picture of a paused seek by time out of the video codec at once. A frame-threaded,
// reordering codec hands a picture out only several packets after it took the picture's own;
// draining the codec right after the packet whose span holds the target makes it hand the target
// out now. A drained codec has lost its reference pictures, so it is flushed and the packets
// from the seek's landing point up to the target's are sent to it again; what they make up to
// the target is dropped, and decoding goes on with exactly the pictures after the target.
// Used by the video decoder thread only.
#include "FfmpegHandles.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

namespace qkplayer {

// Seek targets are whole microseconds; times within this of one count as on it.
inline constexpr double kSeekTargetSlack = 1e-6;

// Whether a picture from `start` lasting `lasts` seconds ends at or before a seek's target: the
// one rule for the pictures a seek by time drops, and so for those it may leave undecoded.
inline bool endsBeforeSeekTarget(double start, double lasts, double target) {
    return start + lasts <= target + kSeekTargetSlack;
}

// What the decoder needs to know of a paused seek by time.
struct PausedSeekTarget {
    double seconds = 0.0;         // in the input's own time
    double pictureSeconds = 0.0;  // how long a picture lasts; 0: each packet's duration
    AVRational timeBase = {0, 1}; // of the stream's timestamps
    // Whether pictures no other refers to may go undecoded on the way to the target: only where
    // the codec never refers to them and the target lies before the stream's last picture (a
    // seek past the end shows the last picture, which may be one of them).
    bool skipsUnreferenced = false;
};

class SeekDrain {
public:
    // The paused seek by time whose packets carry `serial`, if it still waits for its picture.
    using TargetLookup = std::function<std::optional<PausedSeekTarget>(int serial)>;

    void setTargetLookup(TargetLookup lookup) { m_lookup = std::move(lookup); }

    // The codec was flushed for a new serial: nothing of the last one is kept.
    void reset();
    // A packet of `serial` taken from the queue is about to be sent. True when it holds the
    // target: the codec is to be drained right after it.
    bool takeQueued(const AVPacket* packet, int serial);
    // After a drain, the next packet to send again (moved into `packet`) while `queueSerial` is
    // still the drained serial; false when there is none.
    bool takeReplayed(AVPacket* packet, int queueSerial);
    // Whether the packet taken last makes a picture that ends before the target, so that the
    // codec may skip it when no other picture refers to it (AVDISCARD_NONREF).
    bool lastTakenSkippable() const { return m_skipLastTaken; }
    // The codec ran dry. True when that was the drain: the caller flushes the codec and goes on
    // feeding it (the stream has not ended).
    bool endDrain();
    // Whether a frame the codec handed out goes on to the pictures: after the target, the
    // drain's further pictures and those the replay makes up to the target are dropped.
    bool keepsFrame(const AVFrame* frame);

    // Packets kept beyond this many bytes end the recording: the seek goes on without a drain.
    static constexpr size_t kMaxRecordedBytes = 64u << 20;

private:
    enum class Phase {
        Idle,      // nothing to do for this serial
        Recording, // keeping the packets on the way to the target's
        Draining,  // the target's packet is in; the codec hands out what it holds
        Replaying, // flushed; the kept packets go in again, their pictures up to the target dropped
    };
    void giveUp();

    TargetLookup m_lookup;
    Phase m_phase = Phase::Idle;
    // The serial whose first packet was looked at: the one recorded or replayed while not idle.
    int m_decidedSerial = -1;
    PausedSeekTarget m_target;
    int64_t m_targetPts = AV_NOPTS_VALUE; // the target packet's pts
    bool m_droppingUpToTarget = false;    // while replaying, until a picture after the target
    struct Kept {
        ff::PacketPtr packet;
        bool skippable = false; // as lastTakenSkippable() was when it was first taken
    };
    std::deque<Kept> m_packets;
    bool m_skipLastTaken = false;
    size_t m_bytes = 0;
};

} // namespace qkplayer
