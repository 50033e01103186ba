#pragma once
// Owning pointers for FFmpeg objects (each frees its object with the library's own call), and
// the one way to open a local media file. Header-only; a module links the FFmpeg libraries
// whose objects it uses.
#include <cstdint>
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace ff {

struct FormatContextCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecContextFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct FilterGraphFreer {
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
struct FilterInOutFreer {
    void operator()(AVFilterInOut* list) const { avfilter_inout_free(&list); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct ScalerFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct DictionaryFreer {
    void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};

// An input opened with avformat_open_input.
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using FilterGraphPtr = std::unique_ptr<AVFilterGraph, FilterGraphFreer>;
using FilterInOutPtr = std::unique_ptr<AVFilterInOut, FilterInOutFreer>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;
using DictionaryPtr = std::unique_ptr<AVDictionary, DictionaryFreer>;

// Opens a local file only: "file:" keeps a path from being read as another protocol's URL, and
// the whitelist keeps playlists and references inside the file from reaching anything further.
// Limits of 0 keep FFmpeg's own for how much is read to find the streams. Null on failure.
inline FormatContextPtr openLocalInput(const std::string& path, int64_t probeSizeBytes = 0,
                                       int64_t analyzeDurationMicroseconds = 0) {
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return nullptr;
    if (probeSizeBytes > 0)
        context->probesize = probeSizeBytes;
    if (analyzeDurationMicroseconds > 0)
        context->max_analyze_duration = analyzeDurationMicroseconds;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const std::string url = "file:" + path;
    const int result = avformat_open_input(&context, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0)
        return nullptr; // avformat_open_input frees the context on failure
    return FormatContextPtr(context);
}

} // namespace ff
