// Every shipped effect, with its default values, makes filter text that libavfilter accepts and
// runs on a test picture; so does the chain of all of them, with paths full of the characters
// that end options, filters and chains, and with text built under a comma-decimal locale.
#include <gtest/gtest.h>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "CommaDecimalLocale.h"
#include "EffectCatalogue.h"
#include "EffectChain.h"
#include "FfmpegHandles.h"
#include "Fixtures.h"
#include "TempHome.h"

namespace {

namespace fs = std::filesystem;

using ff::FramePtr;

std::string averror(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// Gives a grey ramp picture, or null if the pixel buffers can't be allocated. Format, width and
// height must be set before av_frame_get_buffer, which sizes the planes from them.
FramePtr testPicture(int64_t pts) {
    FramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = 160;
    frame->height = 120;
    frame->pts = pts;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    // In 4:2:0 the two chroma planes have half the rows, 60 for a height of 120. Luma runs from 40
    // in row 0 to 159 in row 119, so it fits a byte; chroma 128 is neutral grey.
    for (int plane = 0; plane < 3; ++plane) {
        const int rows = plane == 0 ? frame->height : frame->height / 2;
        // Fills the whole linesize, padding included, so the chroma width need not be worked out;
        // linesize is the step between rows and may exceed the visible width.
        for (int y = 0; y < rows; ++y)
            std::fill_n(frame->data[plane] + y * frame->linesize[plane], frame->linesize[plane],
                        static_cast<uint8_t>(plane == 0 ? 40 + y : 128));
    }
    return frame;
}

// Builds "buffer -> text -> buffersink" the way a -vf chain is wired ([in] and [out]), feeds it
// two pictures and returns the number of pictures it gave back; -1 with `error` set on failure.
int runFilterText(const std::string& text, std::string& error) {
    // The graph owns every filter made in it, so source and sink are borrowed pointers that end
    // with this handle.
    ff::FilterGraphPtr graph(avfilter_graph_alloc());
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    // Size and pixel format must match what testPicture() makes. With a time base of 1/25, pts 0
    // and 1 are two successive pictures at 25 per second.
    int rc = avfilter_graph_create_filter(
        &source, avfilter_get_by_name("buffer"), "in",
        "video_size=160x120:pix_fmt=yuv420p:time_base=1/25:pixel_aspect=1/1", nullptr, graph.get());
    if (rc >= 0)
        rc = avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr,
                                          nullptr, graph.get());
    if (rc < 0) {
        error = "graph ends: " + averror(rc);
        return -1;
    }

    // The names are seen from outside the text: the source's open output is what the text reads as
    // [in], and the sink's open input is what it writes to as [out].
    ff::FilterInOutPtr outputs(avfilter_inout_alloc());
    ff::FilterInOutPtr inputs(avfilter_inout_alloc());
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink;
    // The parser takes over both lists and leaves in these pointers whatever it did not link. The
    // handles give up ownership first, or they would free the lists a second time.
    AVFilterInOut* openInputs = inputs.release();
    AVFilterInOut* openOutputs = outputs.release();
    rc = avfilter_graph_parse_ptr(graph.get(), text.c_str(), &openInputs, &openOutputs, nullptr);
    // Freed before rc is looked at, so the failure path does not leak what is left of the lists.
    avfilter_inout_free(&openInputs);
    avfilter_inout_free(&openOutputs);
    if (rc < 0) {
        error = "parse: " + averror(rc);
        return -1;
    }
    // Links are checked and formats negotiated here; pictures can't be fed before this has
    // succeeded.
    if ((rc = avfilter_graph_config(graph.get(), nullptr)) < 0) {
        error = "config: " + averror(rc);
        return -1;
    }

    for (int64_t pts = 0; pts < 2; ++pts) {
        FramePtr picture = testPicture(pts);
        if (!picture || (rc = av_buffersrc_add_frame(source, picture.get())) < 0) {
            error = "feed: " + averror(rc);
            return -1;
        }
    }
    // A null frame marks the end of the stream. Without it, filters that hold pictures back would
    // not flush, and the sink would ask for more input instead of reporting AVERROR_EOF.
    if ((rc = av_buffersrc_add_frame(source, nullptr)) < 0) {
        error = "end: " + averror(rc);
        return -1;
    }
    int received = 0;
    FramePtr out(av_frame_alloc());
    // The one frame is reused, so its reference is dropped before the next picture is fetched into
    // it.
    while ((rc = av_buffersink_get_frame(sink, out.get())) >= 0) {
        ++received;
        av_frame_unref(out.get());
    }
    // Any negative code ends the loop, but only end-of-file means the graph was drained; another
    // code is a failure even if pictures arrived before it.
    if (rc != AVERROR_EOF) {
        error = "drain: " + averror(rc);
        return -1;
    }
    return received;
}

class EffectGraphTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can count on a loaded,
    // non-empty catalogue.
    void SetUp() override {
        av_log_set_level(AV_LOG_ERROR);
        const char* resources = std::getenv("QK_RESOURCES_DIR");
        ASSERT_NE(resources, nullptr);
        catalogue = loadEffectCatalogue(std::string(resources) + "/filter_profile");
        ASSERT_FALSE(catalogue.empty());

        // A folder and files whose names hold every character the filter graph treats as
        // syntax.
        const fs::path folder = fs::path(home.path()) / "dir, x: y' [z]";
        fs::create_directories(folder);
        picturePath = (folder / "logo, 1: 2' [3].png").string();
        fs::copy_file(
            fixtures::generate("effect-logo.png",
                               {"-f", "lavfi", "-i", "color=c=red:s=32x32", "-frames:v", "1"}),
            picturePath);
        subtitlePath = (folder / "subs, a: b' [c].srt").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a filter opens the file.
        std::ofstream(subtitlePath) << "1\n00:00:00,000 --> 00:00:05,000\nHello, world: [1]\n";
    }

    // The shipped defaults, with a file for every parameter that needs one.
    void chooseFiles() {
        // Changes the effects the catalogue points to, so it has to run before any filter text is
        // built from them.
        for (const auto& effect : catalogue)
            for (FilterParameter& p : effect->filter().parameters)
                if (p.ControlType == kControlFileField)
                    p.CurrentValue.text =
                        effect->filter().FilterName == "subtitles" ? subtitlePath : picturePath;
    }

    // One picture is enough although two are fed, since an effect may drop or merge pictures. Both
    // 0 and the failure value -1 fail the check, and the whole text is printed with the error.
    void expectRuns(const std::string& text, const std::string& what) {
        std::string error;
        EXPECT_GE(runFilterText(text, error), 1) << what << ": " << text << "\n" << error;
    }

    fixtures::TempHome home;
    std::vector<std::shared_ptr<VideoFilter>> catalogue;
    std::string picturePath;
    std::string subtitlePath;
};

TEST_F(EffectGraphTest, EveryShippedEffectRunsWithItsDefaults) {
    chooseFiles();
    EffectChain chain;
    for (const auto& effect : catalogue) {
        // The effect is passed in directly and is not added to the chain, so each text stands
        // alone.
        const auto text = chain.getFilterPara(*effect);
        ASSERT_TRUE(text.has_value()) << effect->name();
        expectRuns(*text, effect->name());
    }
}

TEST_F(EffectGraphTest, ChainOfAllEffectsRunsEvenWhenBuiltUnderACommaLocale) {
    chooseFiles();
    EffectChain chain;
    // Copies the pointers, not the effects, so the chain sees the files set by chooseFiles().
    chain.addedFilters() = catalogue;
    const auto cText = chain.filtersPara();
    ASSERT_TRUE(cText.has_value());
    {
        // The reference text was built before this switch. On a machine without such a locale the
        // comparison is skipped, but the chain is still run below.
        fixtures::CommaDecimalLocale commaLocale;
        if (commaLocale.active()) {
            EXPECT_EQ(chain.filtersPara(), cText);
        }
    }
    expectRuns(*cText, "all effects");
}

} // namespace
