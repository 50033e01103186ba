#pragma once
// A packet queue between the read thread and one decoder thread. Every packet carries the
// queue's serial at the time it was put; a flush marker raises the serial, so a decoder can skip
// what was queued before a seek.
#include "FfmpegHandles.h"
#include "SdlSync.h"

#include <atomic>
#include <deque>

namespace qkplayer {

class PacketFifo {
public:
    PacketFifo() = default;
    ~PacketFifo();
    PacketFifo(const PacketFifo&) = delete;
    PacketFifo& operator=(const PacketFifo&) = delete;

    // Creates the lock and condition; the queue starts aborted. 0 or a negative error.
    int init();

    // Takes over the packet's reference (the caller's packet is left blank). -1 when aborted or
    // out of memory; the packet is released then.
    int put(AVPacket* packet);
    // The flush marker (`packetFifoPutFlush`): raises the serial; decoders flush their codec.
    int putFlush();
    // An empty packet that tells the decoder to drain.
    int putEndMarker(int streamIndex);
    void flush();
    void abort();
    // Clears the abort flag and puts the flush marker.
    void start();

    // Blocks until a packet is there (1) or the queue is aborted (-1). *isFlush is set for the
    // flush marker, which carries no packet.
    int get(AVPacket* packet, int* serial, bool* isFlush);

    int packetCount() const { return packetCount_.load(); }
    int byteCount() const { return byteCount_.load(); }
    int serial() const { return serial_.load(); }
    const std::atomic<int>* serialPointer() const { return &serial_; }
    bool aborted() const { return aborted_.load() != 0; }

    // Per-packet bookkeeping added to the byte count, so many tiny packets still count.
    static constexpr int kNodeOverhead = 128;

private:
    struct Node {
        AVPacket* packet = nullptr; // null for the flush marker
        int serial = 0;
    };
    int putNode(AVPacket* packet); // under mutex_
    void releaseAll();             // under mutex_

    // The fields below are guarded by mutex_; the counters are atomics so that the read
    // thread and the refresh pass may look at them without the lock.
    std::deque<Node> nodes_;
    std::atomic<int> packetCount_{0};
    std::atomic<int> byteCount_{0};
    std::atomic<int> aborted_{1};
    std::atomic<int> serial_{0};
    SdlMutexPtr mutex_;
    SdlCondPtr cond_;
};

} // namespace qkplayer
