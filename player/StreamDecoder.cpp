#include "StreamDecoder.h"

#include <algorithm>

namespace qkplayer {

void streamDecoderInit(StreamDecoder& d, ff::CodecContextPtr codec, PacketFifo* queue,
                       SDL_cond* emptyQueueCond, int reorderPts) {
    d.packet.reset(av_packet_alloc());
    d.packetPending = false;
    d.codec = std::move(codec);
    d.queue = queue;
    d.emptyQueueCond = emptyQueueCond;
    d.startPts = AV_NOPTS_VALUE;
    d.packetSerial = -1;
    d.finished.store(0);
    d.reorderPts = reorderPts;
    d.skipFrame = d.codec ? d.codec->skip_frame : AVDISCARD_DEFAULT;
}

int streamDecoderStart(StreamDecoder& d, int (*threadMain)(void*), void* arg) {
    if (!d.packet)
        return AVERROR(ENOMEM);
    d.queue->start();
    d.thread = SDL_CreateThread(threadMain, arg);
    if (!d.thread) {
        av_log(nullptr, AV_LOG_ERROR, "SDL_CreateThread(): %s\n", SDL_GetError());
        return AVERROR(ENOMEM);
    }
    return 0;
}

void streamDecoderAbort(StreamDecoder& d, FrameRing& ring) {
    d.queue->abort();
    ring.wake();
    if (d.thread)
        SDL_WaitThread(d.thread, nullptr);
    d.thread = nullptr;
    d.queue->flush();
}

void streamDecoderDestroy(StreamDecoder& d) {
    d.seekDrain.reset(); // the packets kept for a replay
    d.packet.reset();
    d.codec.reset();
}

namespace {

// Receives what the codec has ready: 1 a frame, 0 the end, AVERROR(EAGAIN) wants input, -1
// aborted.
int receiveFrame(StreamDecoder& d, AVFrame* frame) {
    AVCodecContext* codec = d.codec.get();
    for (;;) {
        if (d.queue->aborted())
            return -1;
        const int ret = avcodec_receive_frame(codec, frame);
        if (ret >= 0) {
            if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
                if (d.reorderPts == -1)
                    frame->pts = frame->best_effort_timestamp;
                else if (!d.reorderPts)
                    frame->pts = frame->pkt_dts;
            } else {
                const AVRational sampleTimeBase = {1, frame->sample_rate};
                if (frame->pts != AV_NOPTS_VALUE)
                    frame->pts = av_rescale_q(frame->pts, codec->pkt_timebase, sampleTimeBase);
                else if (d.nextPts != AV_NOPTS_VALUE)
                    frame->pts = av_rescale_q(d.nextPts, d.nextPtsTimeBase, sampleTimeBase);
                if (frame->pts != AV_NOPTS_VALUE) {
                    d.nextPts = frame->pts + frame->nb_samples;
                    d.nextPtsTimeBase = sampleTimeBase;
                }
            }
            return 1;
        }
        if (ret == AVERROR_EOF) {
            avcodec_flush_buffers(codec);
            // A paused seek's drain is no end: the codec is fed again (first the replay).
            if (d.seekDrain.endDrain())
                return AVERROR(EAGAIN);
            d.finished.store(d.packetSerial);
            return 0;
        }
        if (ret == AVERROR(EAGAIN))
            return ret;
        // A broken frame: keep decoding what follows.
    }
}

} // namespace

int streamDecoderNextFrame(StreamDecoder& d, AVFrame* frame, AVSubtitle* subtitle) {
    for (;;) {
        if (d.queue->serial() == d.packetSerial && d.codec->codec_type != AVMEDIA_TYPE_SUBTITLE) {
            const int ret = receiveFrame(d, frame);
            if (ret == 1 && !d.seekDrain.keepsFrame(frame)) {
                av_frame_unref(frame);
                continue;
            }
            if (ret != AVERROR(EAGAIN))
                return ret;
        }
        // Take packets until one of the current serial is there.
        bool fromQueue = false;
        for (;;) {
            if (d.queue->packetCount() == 0 && d.emptyQueueCond)
                SDL_CondSignal(d.emptyQueueCond);
            fromQueue = false;
            if (d.packetPending) {
                d.packetPending = false;
            } else if (const int queueSerial = d.queue->serial();
                       d.seekDrain.takeReplayed(d.packet.get(), queueSerial)) {
                // The serial it was checked against: a seek arriving now makes it stale.
                d.packetSerial = queueSerial;
            } else {
                fromQueue = true;
                bool isFlush = false;
                int serial = 0;
                if (d.queue->get(d.packet.get(), &serial, &isFlush) < 0)
                    return -1;
                d.packetSerial = serial;
                if (isFlush) {
                    avcodec_flush_buffers(d.codec.get());
                    d.seekDrain.reset();
                    d.drainAfterPacket = false;
                    d.finished.store(0);
                    d.nextPts = d.startPts;
                    d.nextPtsTimeBase = d.startPtsTimeBase;
                    continue;
                }
            }
            if (d.queue->serial() == d.packetSerial)
                break;
            av_packet_unref(d.packet.get());
        }
        AVPacket* packet = d.packet.get();
        if (fromQueue)
            d.drainAfterPacket = d.seekDrain.takeQueued(packet, d.packetSerial);
        if (d.codec->codec_type == AVMEDIA_TYPE_SUBTITLE) {
            int gotSubtitle = 0;
            const int ret = avcodec_decode_subtitle2(d.codec.get(), subtitle, &gotSubtitle, packet);
            if (ret < 0) {
                av_packet_unref(packet);
                continue;
            }
            if (gotSubtitle && !packet->data) {
                d.packetPending = true; // drain: ask again with the same empty packet
            } else if (!gotSubtitle && !packet->data) {
                d.finished.store(d.packetSerial);
                av_packet_unref(packet);
                return 0;
            } else {
                av_packet_unref(packet);
            }
            if (gotSubtitle)
                return 1;
            continue;
        }
        // Read when the codec takes the packet (frame threads copy it then).
        d.codec->skip_frame = d.seekDrain.lastTakenSkippable()
                                  ? std::max(AVDISCARD_NONREF, d.skipFrame)
                                  : d.skipFrame;
        const int ret = avcodec_send_packet(d.codec.get(), packet);
        if (ret == AVERROR(EAGAIN)) {
            // The codec must hand out frames first; keep the packet for the next round.
            d.packetPending = true;
            continue;
        }
        av_packet_unref(packet);
        if (d.drainAfterPacket) {
            // The target's packet is in: the empty packet drains the codec, so the target
            // comes out without waiting for the packets after it.
            d.drainAfterPacket = false;
            if (avcodec_send_packet(d.codec.get(), packet) == AVERROR(EAGAIN))
                d.packetPending = true;
        }
    }
}

} // namespace qkplayer
