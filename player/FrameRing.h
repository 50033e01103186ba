#pragma once
// A ring of decoded frames between a decoder thread (producer) and the event thread or the
// audio callback (consumer). With keep-last, the slot at the read index is the picture shown
// last, kept until the next one is shown.
#include "FfmpegHandles.h"
#include "PacketFifo.h"
#include "SdlSync.h"

#include <atomic>

namespace qkplayer {

struct QueuedFrame {
    AVFrame* frame = nullptr; // samples of the sample ring
    AVSubtitle subtitle = {};
    bool hasSubtitle = false;
    int serial = 0;
    double pts = 0.0;      // seconds
    double duration = 0.0; // seconds
    int64_t pos = -1;      // byte position in the input
    // Picture buffer handshake with the event thread; allocated/reallocate are guarded by the
    // ring's mutex.
    int allocated = 0;
    int reallocate = 0;
    int width = 0;
    int height = 0;
    AVRational sampleAspectRatio = {0, 1};
    uint8_t* picture = nullptr; // planar YUV 4:2:0, rows packed; owned by the slot
    int pictureSize = 0;
};

class FrameRing {
public:
    static constexpr int kMaxSlots = 16;

    FrameRing() = default;
    ~FrameRing();
    FrameRing(const FrameRing&) = delete;
    FrameRing& operator=(const FrameRing&) = delete;

    int init(PacketFifo* queue, int capacity, bool keepLast);

    QueuedFrame* waitWritable(); // null when the queue aborted
    void push();
    QueuedFrame* waitReadable(); // null when the queue aborted
    QueuedFrame* peekCurrent() { return &slots_[(readIndex_ + shown_) % capacity_]; }
    QueuedFrame* peekNext() { return &slots_[(readIndex_ + shown_ + 1) % capacity_]; }
    QueuedFrame* peekLastShown() { return &slots_[readIndex_]; }
    QueuedFrame* slotAtWriteIndex() { return &slots_[writeIndex_]; } // under mutex()
    void advance();
    void wake();
    int remaining() const { return count_.load() - shown_.load(); }
    int shown() const { return shown_.load(); }
    void setShown(int shown) { shown_.store(shown); }

    SDL_mutex* mutex() { return mutex_.get(); }
    SDL_cond* cond() { return cond_.get(); }

private:
    static void release(QueuedFrame* slot);

    QueuedFrame slots_[kMaxSlots];
    int readIndex_ = 0;  // consumer only
    int writeIndex_ = 0; // written by the producer under mutex_
    std::atomic<int> count_{0};
    int capacity_ = 1;
    bool keepLast_ = false;
    std::atomic<int> shown_{0}; // written by the consumer; the read thread looks at remaining()
    SdlMutexPtr mutex_;
    SdlCondPtr cond_;
    PacketFifo* queue_ = nullptr;
};

} // namespace qkplayer
