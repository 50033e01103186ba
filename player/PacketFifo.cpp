/*
 * Passes packets from the read thread to a decoder, each stamped with the serial current when it
 * was queued. Flush markers travel in the same list as null packets, so a decoder meets them in
 * order. Aborting makes puts fail and wakes a blocked get.
 */
#include "PacketFifo.h"

#include <new>

namespace qkplayer {

PacketFifo::~PacketFifo() {
    releaseAll();
}

int PacketFifo::init() {
    mutex_.reset(SDL_CreateMutex());
    cond_.reset(SDL_CreateCond());
    if (!mutex_ || !cond_) {
        av_log(nullptr, AV_LOG_FATAL, "SDL_CreateMutex(): %s\n", SDL_GetError());
        return AVERROR(ENOMEM);
    }
    return 0;
}

// The serial rises before the node is stamped, so at serial 3 a marker is queued with 4, as are
// the packets after it.
int PacketFifo::putNode(AVPacket* packet) {
    if (aborted_.load())
        return -1;
    if (!packet)
        serial_.fetch_add(1);
    try {
        nodes_.push_back(Node{packet, serial_.load()});
    } catch (const std::bad_alloc&) {
        return -1;
    }
    packetCount_.fetch_add(1);
    // A packet of 1000 bytes counts as 1128 and a marker as 128; get subtracts the same sum.
    byteCount_.fetch_add((packet ? packet->size : 0) + kNodeOverhead);
    SDL_CondSignal(cond_.get());
    return 0;
}

int PacketFifo::put(AVPacket* packet) {
    AVPacket* owned = av_packet_alloc();
    if (!owned) {
        av_packet_unref(packet);
        return -1;
    }
    av_packet_move_ref(owned, packet);
    int ret = 0;
    {
        SdlLock lock(mutex_.get());
        ret = putNode(owned);
    }
    if (ret < 0)
        av_packet_free(&owned);
    return ret;
}

int PacketFifo::putFlush() {
    SdlLock lock(mutex_.get());
    return putNode(nullptr);
}

int PacketFifo::putEndMarker(int streamIndex) {
    AVPacket* packet = av_packet_alloc();
    if (!packet)
        return -1;
    packet->stream_index = streamIndex;
    const int ret = put(packet);
    av_packet_free(&packet);
    return ret;
}

void PacketFifo::releaseAll() {
    for (Node& node : nodes_)
        av_packet_free(&node.packet);
    nodes_.clear();
    packetCount_.store(0);
    byteCount_.store(0);
}

// Leaves the serial alone; putFlush must follow for decoders to notice.
void PacketFifo::flush() {
    SdlLock lock(mutex_.get());
    releaseAll();
}

void PacketFifo::abort() {
    SdlLock lock(mutex_.get());
    aborted_.store(1);
    SDL_CondSignal(cond_.get());
}

// The abort flag is cleared first because putNode refuses markers too while it is set.
void PacketFifo::start() {
    SdlLock lock(mutex_.get());
    aborted_.store(0);
    putNode(nullptr);
}

// Abort is tested before the list, so packets still queued are not handed out after it.
int PacketFifo::get(AVPacket* packet, int* serial, bool* isFlush) {
    SdlLock lock(mutex_.get());
    for (;;) {
        if (aborted_.load())
            return -1;
        if (!nodes_.empty()) {
            Node node = nodes_.front();
            nodes_.pop_front();
            packetCount_.fetch_sub(1);
            // The size must be read before the move below blanks the packet.
            byteCount_.fetch_sub((node.packet ? node.packet->size : 0) + kNodeOverhead);
            *serial = node.serial;
            *isFlush = node.packet == nullptr;
            if (node.packet) {
                av_packet_move_ref(packet, node.packet);
                av_packet_free(&node.packet);
            }
            return 1;
        }
        SDL_CondWait(cond_.get(), mutex_.get());
    }
}

} // namespace qkplayer
