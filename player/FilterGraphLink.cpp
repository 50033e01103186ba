/*
 * Connects a source and a sink inside a filter graph, either directly or through filters parsed
 * from text, then configures the whole graph. A second helper turns option dictionaries into the
 * text form that filter arguments use. Errors come back as negative FFmpeg codes, and the graph
 * stays the caller's to free.
 */
#include "FilterGraphLink.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/bprint.h>
#include <libavutil/mem.h>
}

#include <cstring>

namespace qkplayer {

int linkFilterGraph(AVFilterGraph* graph, const char* filterText, AVFilterContext* source,
                    AVFilterContext* sink) {
    const unsigned filtersBefore = graph->nb_filters;
    int ret = 0;
    if (filterText && *filterText) {
        AVFilterInOut* outputs = avfilter_inout_alloc();
        AVFilterInOut* inputs = avfilter_inout_alloc();
        // Either allocation may have failed; avfilter_inout_free accepts a null list.
        if (!outputs || !inputs) {
            avfilter_inout_free(&outputs);
            avfilter_inout_free(&inputs);
            return AVERROR(ENOMEM);
        }
        // The names are seen from the text's side: the source's open output feeds the text's "in",
        // and its "out" feeds the sink. For "hflip" the result is source, hflip, sink.
        outputs->name = av_strdup("in");
        outputs->filter_ctx = source;
        outputs->pad_idx = 0;
        outputs->next = nullptr;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = sink;
        inputs->pad_idx = 0;
        inputs->next = nullptr;
        ret = avfilter_graph_parse_ptr(graph, filterText, &inputs, &outputs, nullptr);
        // The parser updates both lists and may leave entries in them, so they are freed on
        // success and failure alike.
        avfilter_inout_free(&outputs);
        avfilter_inout_free(&inputs);
        if (ret < 0)
            return ret;
    } else {
        ret = avfilter_link(source, 0, sink, 0);
        if (ret < 0)
            return ret;
    }
    // Put the parsed filters first, so that their inputs are negotiated before ours.
    const unsigned added = graph->nb_filters - filtersBefore;
    // With source and sink present and filters a, b, c added, the order source, sink, a, b, c
    // becomes a, b, c, sink, source. A direct link adds nothing, and the loop does not run.
    for (unsigned i = 0; i < added; ++i) {
        AVFilterContext* moved = graph->filters[i];
        graph->filters[i] = graph->filters[i + filtersBefore];
        graph->filters[i + filtersBefore] = moved;
    }
    return avfilter_graph_config(graph, nullptr);
}

// The caller frees the result with av_free. An empty dictionary gives an empty string; null means
// out of memory.
char* joinDictionary(const AVDictionary* dict, bool renameSwsFlags) {
    AVBPrint text;
    av_bprint_init(&text, 0, AV_BPRINT_SIZE_UNLIMITED);
    const AVDictionaryEntry* entry = nullptr;
    bool first = true;
    while ((entry = av_dict_get(dict, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        const char* key =
            renameSwsFlags && std::strcmp(entry->key, "sws_flags") == 0 ? "flags" : entry->key;
        av_bprintf(&text, "%s%s=%s", first ? "" : ":", key, entry->value);
        first = false;
    }
    char* result = nullptr;
    av_bprint_finalize(&text, &result);
    return result;
}

} // namespace qkplayer
