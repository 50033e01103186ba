#pragma once
// Decoding with the send/receive interface: packets of the current serial in, frames out.
#include "VideoState.h"

namespace qkplayer {

void streamDecoderInit(StreamDecoder& d, ff::CodecContextPtr codec, PacketFifo* queue,
                       SDL_cond* emptyQueueCond, int reorderPts);
// Starts the queue and the decoder's thread; 0 or AVERROR(ENOMEM).
int streamDecoderStart(StreamDecoder& d, int (*threadMain)(void*), void* arg);
// Aborts the queue, wakes `ring`, waits for the thread and flushes the queue.
void streamDecoderAbort(StreamDecoder& d, FrameRing& ring);
void streamDecoderDestroy(StreamDecoder& d);

// Next frame (audio, video) or subtitle: -1 aborted, 0 end of stream for the current serial,
// 1 one came out.
int streamDecoderNextFrame(StreamDecoder& d, AVFrame* frame, AVSubtitle* subtitle);

} // namespace qkplayer
