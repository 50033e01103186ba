/*
 * Checks the escaping that carries any text through a libavfilter graph string into a filter
 * option. One test compares the exact output of the two levels, the option value and the graph
 * text built on top of it. The other hands an escaped file name to the real graph parser and lets
 * the movie source open that file.
 */
#include "FilterText.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
}

namespace {

TEST(FilterText, QuotesAndEscapesBothLevels) {
    struct Case {
        const char* in;
        const char* option;
        const char* graph;
    };
    // The option level wraps the text in single quotes and writes an inner quote as '\''. The
    // graph level then puts a backslash before each quote, backslash, comma, semicolon and square
    // bracket of that result; the colon is left to the option quotes. An empty text still gives a
    // pair of quotes.
    const Case cases[] = {
        {"plain", "'plain'", "\\'plain\\'"},
        {"a:b", "'a:b'", "\\'a:b\\'"},
        {"it's", "'it'\\''s'", "\\'it\\'\\\\\\'\\'s\\'"},
        {"x,y;[z]", "'x,y;[z]'", "\\'x\\,y\\;\\[z\\]\\'"},
        {"", "''", "\\'\\'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filtertext::quoteOptionValue(c.in), c.option) << c.in;
        EXPECT_EQ(filtertext::filterValue(c.in), c.graph) << c.in;
    }
}

// A graph whose movie source opens a file with every awkward character in its name: the graph
// parses and the source finds the file only when the name reached it unchanged.
TEST(FilterText, AwkwardPathSurvivesTheGraphParser) {
    const std::string source = fixtures::videoOnly(1.0);
    ASSERT_FALSE(source.empty());
    const std::filesystem::path odd =
        std::filesystem::path(fixtures::fixtureDir()) / "odd, name: it's [1]; a\\b.mp4";
    std::filesystem::copy_file(source, odd, std::filesystem::copy_options::overwrite_existing);

    const std::string graphText =
        "movie=filename=" + filtertext::filterValue(odd.string()) + ",scale=32:24[out]";
    AVFilterGraph* graph = avfilter_graph_alloc();
    AVFilterContext* sink = nullptr;
    ASSERT_GE(avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "sink",
                                           nullptr, nullptr, graph),
              0);
    // The sink is offered under the name out, which the parser joins to the [out] label of the
    // text. The name must come from av_strdup because avfilter_inout_free releases it.
    AVFilterInOut* outputs = avfilter_inout_alloc();
    outputs->name = av_strdup("out");
    outputs->filter_ctx = sink;
    outputs->pad_idx = 0;
    outputs->next = nullptr;
    AVFilterInOut* inputs = nullptr;
    // Both lists are passed by address because the parser takes entries out and leaves those still
    // unconnected, which are freed below.
    const int parsed =
        avfilter_graph_parse_ptr(graph, graphText.c_str(), &outputs, &inputs, nullptr);
    EXPECT_GE(parsed, 0) << graphText;
    if (parsed >= 0) {
        EXPECT_GE(avfilter_graph_config(graph, nullptr), 0);
    }
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    avfilter_graph_free(&graph);
}

} // namespace
