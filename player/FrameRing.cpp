/*
 * Hands decoded frames from one producer to one consumer through a fixed set of reused slots. The
 * producer fills the slot from waitWritable and then calls push; the consumer reads a slot and
 * then calls advance. Both waits end with null once the packet queue is aborted.
 */
#include "FrameRing.h"

#include <algorithm>

namespace qkplayer {

FrameRing::~FrameRing() {
    for (QueuedFrame& slot : slots_) {
        release(&slot);
        av_frame_free(&slot.frame);
        av_freep(&slot.picture);
    }
}

int FrameRing::init(PacketFifo* queue, int capacity, bool keepLast) {
    mutex_.reset(SDL_CreateMutex());
    cond_.reset(SDL_CreateCond());
    if (!mutex_ || !cond_) {
        av_log(nullptr, AV_LOG_FATAL, "SDL_CreateMutex(): %s\n", SDL_GetError());
        return AVERROR(ENOMEM);
    }
    queue_ = queue;
    capacity_ = std::clamp(capacity, 1, kMaxSlots);
    keepLast_ = keepLast;
    for (int i = 0; i < capacity_; ++i)
        if (!(slots_[i].frame = av_frame_alloc()))
            return AVERROR(ENOMEM);
    return 0;
}

// Empties the slot but keeps its AVFrame and picture buffer for the next use; the destructor frees
// those.
void FrameRing::release(QueuedFrame* slot) {
    if (slot->frame)
        av_frame_unref(slot->frame);
    if (slot->hasSubtitle) {
        avsubtitle_free(&slot->subtitle);
        slot->hasSubtitle = false;
    }
}

QueuedFrame* FrameRing::waitWritable() {
    SdlLock lock(mutex_.get());
    while (count_.load() >= capacity_ && !queue_->aborted())
        SDL_CondWait(cond_.get(), mutex_.get());
    if (queue_->aborted())
        return nullptr;
    return &slots_[writeIndex_];
}

// Until this call the slot is not counted, so the consumer cannot see a half-filled one.
void FrameRing::push() {
    SdlLock lock(mutex_.get());
    writeIndex_ = (writeIndex_ + 1) % capacity_;
    count_.fetch_add(1);
    SDL_CondSignal(cond_.get());
}

QueuedFrame* FrameRing::waitReadable() {
    SdlLock lock(mutex_.get());
    while (count_.load() - shown_ <= 0 && !queue_->aborted())
        SDL_CondWait(cond_.get(), mutex_.get());
    if (queue_->aborted())
        return nullptr;
    return &slots_[(readIndex_ + shown_) % capacity_];
}

// With keep-last, the first call only marks slot 0 as shown and frees nothing; the second releases
// slot 0 and moves on to slot 1. The slot is emptied before the count drops, because the producer
// may refill it right after.
void FrameRing::advance() {
    if (keepLast_ && !shown_) {
        shown_ = 1;
        return;
    }
    release(&slots_[readIndex_]);
    readIndex_ = (readIndex_ + 1) % capacity_;
    SdlLock lock(mutex_.get());
    count_.fetch_sub(1);
    SDL_CondSignal(cond_.get());
}

// Needed after aborting the packet queue, which signals its own condition and not this one.
void FrameRing::wake() {
    SdlLock lock(mutex_.get());
    SDL_CondSignal(cond_.get());
}

} // namespace qkplayer
