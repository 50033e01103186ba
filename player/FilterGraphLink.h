#pragma once
// Joins a filter source and the last filter of a chain, through the caller's filter text when
// there is one, and configures the graph (`linkFilterGraph`).
#include <cstdint>

extern "C" {
#include <libavfilter/avfilter.h>
}

namespace qkplayer {

int linkFilterGraph(AVFilterGraph* graph, const char* filterText, AVFilterContext* source,
                    AVFilterContext* sink);

// Dictionary entries as "key=value:key=value" (filter options of the scaler and resampler).
// `renameSwsFlags` writes "sws_flags" as "flags".
char* joinDictionary(const AVDictionary* dict, bool renameSwsFlags);

} // namespace qkplayer
