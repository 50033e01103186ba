/*
 * Renders a timeline project to pictures through libavfilter graphs, each covering one window of
 * the time line. open reads the project and tries a render; seek only notes a grid frame and drops
 * the graph, and nextFrame builds a graph when there is none and pulls one picture from it. When a
 * window runs dry, the next one starts at the grid frame after the last picture given. Time stamps
 * count from the start of the window, so m_firstFrame must stay as it is for as long as its graph
 * is in use.
 */
#include "ProjectFrameSource.h"

#include "InfoText.h"
#include "qxdec.h"

extern "C" {
#include <libavfilter/buffersink.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include <sys/stat.h>

namespace qxdec {

namespace rendering = slideshow::rendering;

namespace {

// A graph opens every clip of its window when it is built, so it covers a window of this length
// from the frame asked for; decoding on past its end builds the next one.
constexpr double kWindowSeconds = 4.0;

} // namespace

bool ProjectFrameSource::isProjectPath(const std::string& path) {
    const std::string suffix = ".ktpj";
    // Keeps the subtraction below inside the string; a path that is nothing but the suffix is
    // refused too.
    if (path.size() <= suffix.size())
        return false;
    // Only the path's character is lowered, as the suffix is lower case already. The cast matters
    // because std::tolower is undefined for negative char values, which UTF-8 bytes can be.
    return std::equal(
        suffix.begin(), suffix.end(), path.end() - std::ptrdiff_t(suffix.size()),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

int ProjectFrameSource::open(const std::string& path) {
    *this = ProjectFrameSource();
    m_project = rendering::readProject(path);
    if (!m_project)
        return kKNYErrorOpen;
    m_facts = rendering::facts(*m_project);
    struct stat status {};
    // A failed stat does not refuse the project; its size is then reported as 0.
    m_fileSize = ::stat(path.c_str(), &status) == 0 ? int64_t(status.st_size) : 0;
    m_frame.reset(av_frame_alloc());
    m_sound.reset(av_frame_alloc());
    if (!m_frame || !m_sound)
        return kKNYErrorMemory;
    // The graph text is cheap to make: a clip whose file is gone refuses the project now.
    slideshow::ProjectGraph ignored;
    // A project of zero length skips this trial render and so opens without video.
    if (hasVideo() && !rendering::render(*m_project, {}, ignored))
        return kKNYErrorOpen;
    return kKNYOk;
}

bool ProjectFrameSource::hasVideo() const {
    return m_project && m_facts.lengthSeconds > 0.0;
}

double ProjectFrameSource::frameRate() const {
    return m_facts.frameRate;
}

double ProjectFrameSource::durationSeconds() const {
    return m_facts.lengthSeconds;
}

int ProjectFrameSource::seek(double seconds) {
    if (!hasVideo())
        return kKNYErrorNoVideo;
    // The first grid frame at or after half a frame before `seconds`.
    const double grid = std::max(seconds, 0.0) * frameRate() - 0.5 - 1e-6;
    // At 25 frames/s, 1.0 s gives 24.499999 and so frame 25; 1.02 s, exactly half a frame later,
    // gives 24.999999 and still frame 25. The 1e-6 keeps rounding noise from tipping such a tie to
    // 26.
    m_firstFrame = int64_t(std::max(0.0, std::ceil(grid)));
    m_nextFrame = m_firstFrame;
    m_graph.reset();
    // The sinks belong to the graph just freed, so their pointers must go with it.
    m_pictureSink = m_soundSink = nullptr;
    m_ended = false;
    return kKNYOk;
}

int ProjectFrameSource::buildGraph() {
    slideshow::ProjectGraph rendered;
    const double start = double(m_firstFrame) / frameRate();
    // Rounded to whole frames so that the window ends on the grid: at 29.97 frames/s, 119.88
    // becomes 120 frames, about 4.004 s.
    const double length = double(std::llround(kWindowSeconds * frameRate())) / frameRate();
    if (!rendering::render(*m_project, {start, length}, rendered)) {
        // Further calls then answer end of stream without rendering, until a seek clears the flag.
        m_ended = true; // nothing left after `start`
        return kKNYErrorEndOfStream;
    }
    // Held locally until it is configured, because a set m_graph tells nextFrame that pictures can
    // be pulled.
    ff::FilterGraphPtr graph(avfilter_graph_alloc());
    if (!graph)
        return kKNYErrorMemory;
    AVFilterInOut* inputs = nullptr;
    AVFilterInOut* outputs = nullptr;
    const int parsed =
        avfilter_graph_parse2(graph.get(), rendered.graph.c_str(), &inputs, &outputs);
    // The parser leaves both lists to its caller; these handles free them on every return below.
    const ff::FilterInOutPtr openInputs(inputs);
    const ff::FilterInOutPtr openOutputs(outputs);
    if (parsed < 0)
        return kKNYErrorDecode;
    for (AVFilterInOut* output = outputs; output; output = output->next) {
        // Any output not named as the picture is taken for sound.
        const bool picture = std::strcmp(output->name, rendering::kVideoOutput) == 0;
        AVFilterContext* sink = nullptr;
        if (avfilter_graph_create_filter(
                &sink, avfilter_get_by_name(picture ? "buffersink" : "abuffersink"), output->name,
                nullptr, nullptr, graph.get()) < 0 ||
            avfilter_link(output->filter_ctx, unsigned(output->pad_idx), sink, 0) < 0)
            return kKNYErrorDecode;
        (picture ? m_pictureSink : m_soundSink) = sink;
    }
    // Sound may be missing, the picture may not. Configuring comes last because it needs every pad
    // linked.
    if (!m_pictureSink || avfilter_graph_config(graph.get(), nullptr) < 0)
        return kKNYErrorDecode;
    m_graph = std::move(graph);
    return kKNYOk;
}

// Sound the graph has made so far: nobody hears it here, and left in the graph it would pile up.
void ProjectFrameSource::dropSound() {
    if (!m_soundSink)
        return;
    // Without a request the sink hands over only what is already queued, so this loop never drives
    // the graph on; an empty queue ends it.
    while (av_buffersink_get_frame_flags(m_soundSink, m_sound.get(),
                                         AV_BUFFERSINK_FLAG_NO_REQUEST) >= 0)
        av_frame_unref(m_sound.get());
}

int ProjectFrameSource::nextFrame(const AVFrame*& frame) {
    frame = nullptr;
    if (!hasVideo())
        return kKNYErrorNoVideo;
    if (m_ended)
        return kKNYErrorEndOfStream;
    if (!m_graph) {
        const int built = buildGraph();
        if (built != kKNYOk)
            return built;
    }
    // Ends the life of the picture given by the previous call, which pointed into this same frame.
    av_frame_unref(m_frame.get());
    const int received = av_buffersink_get_frame(m_pictureSink, m_frame.get());
    dropSound();
    if (received == AVERROR_EOF) {
        // The window is done: the next one starts with the grid frame after its last.
        m_graph.reset();
        m_pictureSink = m_soundSink = nullptr;
        // A window that gave no picture has not moved m_nextFrame; going on would build the same
        // window again without end.
        if (m_nextFrame <= m_firstFrame) {
            m_ended = true;
            return kKNYErrorEndOfStream;
        }
        m_firstFrame = m_nextFrame;
        // Goes one level deeper at most: both frame numbers are now equal, so an empty new window
        // ends the stream above.
        return nextFrame(frame);
    }
    if (received < 0)
        return kKNYErrorDecode;
    // Taken from the time stamp, not counted: in a window starting at frame 100 at 25 frames/s, a
    // picture 0.04 s in is frame 101, so the next is 102.
    m_nextFrame = std::llround(frameSeconds(*m_frame) * frameRate()) + 1;
    frame = m_frame.get();
    return kKNYOk;
}

double ProjectFrameSource::frameSeconds(const AVFrame& frame) const {
    const double start = double(m_firstFrame) / frameRate();
    if (!m_pictureSink || frame.pts == AV_NOPTS_VALUE)
        return start;
    return start + double(frame.pts) * av_q2d(av_buffersink_get_time_base(m_pictureSink));
}

PictureGeometry ProjectFrameSource::geometry(const AVFrame& frame) const {
    // Rendered pictures are taken as upright with square pixels, so the shown size is the frame's
    // own.
    return RgbaConverter::geometry(frame.width, frame.height, AVRational{1, 1}, 0);
}

void ProjectFrameSource::describe(KNYMediaInfo& info) const {
    copyInfoText(info.format_name, sizeof info.format_name, "ktpj");
    info.duration_ms = std::llround(durationSeconds() * 1000);
    info.file_size = m_fileSize;
    if (!hasVideo()) {
        // The other video fields keep the values the caller put there; KNYGetMediaInfoFromHandle
        // passes a zeroed record.
        info.video_stream_index = -1;
        return;
    }
    info.stream_count = 2;
    info.audio_stream_count = 1;
    copyInfoText(info.audio_codec, sizeof info.audio_codec, "pcm_f32le");
    info.audio_sample_rate = rendering::kSampleRate;
    info.audio_channels = rendering::kChannels;
    copyInfoText(info.video_codec, sizeof info.video_codec, "rawvideo");
    info.video_stream_index = 0;
    info.video_stream_count = 1;
    info.width = m_facts.width;
    info.height = m_facts.height;
    info.frame_rate = frameRate();
    info.frame_count = std::llround(durationSeconds() * frameRate());
}

} // namespace qxdec
