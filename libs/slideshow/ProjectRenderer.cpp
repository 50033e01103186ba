/*
 * Writes a project, or a time window of it, as the text of one FFmpeg filter graph. Each
 * main-track clip that overlaps the window becomes a picture chain and a sound chain, which are
 * concatenated; music chains are then delayed into place and mixed over that sound. Cuts are
 * measured on a clip's own span, then shifted to file times for reading. Every piece is forced to
 * its exact length, because a short one would pull later clips out of place. No media is decoded
 * here: the result is text and numbers.
 */
#include "ProjectRenderer.h"

#include "ClipPath.h"
#include "FilterText.h"
#include "NumberText.h"
#include "ProjectFile.h"

#include <algorithm>
#include <cmath>

namespace slideshow {
namespace {

// Pieces and windows shorter than a millisecond are treated as empty, which also absorbs rounding
// where clips meet.
constexpr double kMinimumSeconds = 1e-3;
// Files without an index (MPEG-TS, MPEG-PS) may seek past the asked point; the sources seek
// this much earlier and the trims drop the frames before the point.
constexpr double kSeekMarginSeconds = 2.0;
const std::string kSampleRateText = std::to_string(rendering::kSampleRate);
// Must stay below kSampleRateText: constants in one source file are initialised in order, and this
// one is built from it.
const std::string kAudioFormat =
    "aformat=sample_fmts=fltp:sample_rates=" + kSampleRateText + ":channel_layouts=stereo";

// Numbers in filter text: six decimals, independent of the process locale.
std::string num(double value) {
    return numbertext::formatFixed(value, 6);
}

// A piece of a clip: [cutStart, cutEnd) of the clip's own span.
struct Cut {
    double cutStart = 0.0;
    double cutEnd = 0.0;
    double length() const { return cutEnd - cutStart; }
};

// For a clip spanning 10 to 14 and a window of 12 to 20, the cut is 2 to 4. Without an overlap,
// cut is left unchanged.
bool overlap(const Clip& clip, double windowStart, double windowEnd, Cut& cut) {
    const double from = std::max(clip.trackStart, windowStart);
    const double to = std::min(clip.trackEnd(), windowEnd);
    if (to - from < kMinimumSeconds)
        return false;
    cut = Cut{from - clip.trackStart, to - clip.trackStart};
    return true;
}

std::string source(const char* filter, const Clip& clip, double fileSeconds) {
    std::string text = std::string(filter) + "=filename=" + filtertext::filterValue(clip.path);
    if (clip.kind == ClipKind::Audio)
        text += ":si=" + std::to_string(clip.audio.nAudioTrackNum);
    // The source seeks relative to the file's start.
    const double fileOrigin =
        clip.kind == ClipKind::Video ? double(clip.video.fStartTime) : clip.audioStartSeconds;
    // With a file that starts at 100 and a wanted time of 107, the seek point is 5. Within the
    // first two seconds no seek is written and reading starts at the beginning.
    const double seekPoint = fileSeconds - fileOrigin - kSeekMarginSeconds;
    if (seekPoint > kMinimumSeconds)
        text += ":seek_point=" + num(seekPoint);
    return text;
}

// Filters that turn the clip's pictures upright, each ending in a comma.
std::string uprightFilters(const Orientation& orientation) {
    // Indexed by clockwise quarter turns; two turns are done as a flip on both axes.
    static const char* const kPlain[] = {"", "transpose=clock,", "hflip,vflip,",
                                         "transpose=cclock,"};
    static const char* const kMirrored[] = {"hflip,", "transpose=cclock_flip,", "vflip,",
                                            "transpose=clock_flip,"};
    // The remainder of a negative number is negative in C++, so -1 is brought to 3 before it
    // indexes the table.
    const int turns = ((orientation.clockwiseQuarterTurns % 4) + 4) % 4;
    return orientation.mirrored ? kMirrored[turns] : kPlain[turns];
}

// The turn comes before scaling so that the fit uses the upright size: 1080 by 1920 in a 1280 by
// 720 project becomes 404 by 720, with 438 black columns on each side. A picture stream that ends
// early has its last frame repeated, and the second trim cuts the surplus to the exact length.
std::string videoChain(const Clip& clip, const Cut& cut, const Project& project) {
    const std::string size = std::to_string(project.width) + ":" + std::to_string(project.height);
    const double from = clip.playStart() + cut.cutStart;
    const double to = clip.playStart() + cut.cutEnd;
    return source("movie", clip, from) + ",trim=start=" + num(from) + ":end=" + num(to) +
           ",setpts=PTS-STARTPTS," + uprightFilters(clip.orientation) + "scale=" + size +
           ":force_original_aspect_ratio=decrease:force_divisible_by=2,pad=" + size +
           ":(ow-iw)/2:(oh-ih)/2,setsar=1,format=yuv420p,tpad=stop_mode=clone:stop_duration=" +
           num(cut.length()) + ",trim=end=" + num(cut.length()) + ",settb=AVTB";
}

// The cut of the clip's sound with its volume and fades. Time stamps stay on the clip's own
// span while the fades run, so a cut that starts inside a fade gets the right part of it
// without decoding the clip from its start. Sound that starts after the picture keeps its
// place: the gap before it is filled with silence, not closed.
std::string audioChain(const Clip& clip, const Cut& cut) {
    // Play positions of an audio clip count from the start of its sound, so that start is added to
    // get file times; those of a video clip are used as they are.
    const double origin = clip.kind == ClipKind::Audio ? clip.audioStartSeconds : 0.0;
    const double from = origin + clip.playStart() + cut.cutStart;
    const double to = origin + clip.playStart() + cut.cutEnd;
    const double length = clip.lengthSeconds();
    // With origin 0, play start 5 and a cut from 2, reading starts at 7 and the shift is -5, so
    // the sound begins at 2 on the clip's span. first_pts marks the same point in samples, which
    // makes aresample fill a late start with silence.
    std::string text =
        source("amovie", clip, from) + ",atrim=start=" + num(from) + ":end=" + num(to) +
        ",asetpts=PTS+(" + num(cut.cutStart - from) + ")/TB,aresample=" + kSampleRateText +
        ":async=1:min_hard_comp=0.01:first_pts=" +
        std::to_string(std::llround(cut.cutStart * rendering::kSampleRate)) + "," + kAudioFormat;
    if (clip.gain() != 1.0)
        text += ",volume=" + num(clip.gain());
    if (clip.fadeIn.enabled && clip.fadeIn.value > 0.0)
        text += ",afade=t=in:st=0:d=" + num(std::min(clip.fadeIn.value, length));
    if (clip.fadeOut.enabled && clip.fadeOut.value > 0.0) {
        // The fade is measured against the whole clip, not the cut. A 6 second fade on a 4 second
        // clip becomes 4 seconds starting at 0.
        const double fade = std::min(clip.fadeOut.value, length);
        text += ",afade=t=out:st=" + num(length - fade) + ":d=" + num(fade);
    }
    // Sound shorter than the picture is padded with silence to the cut's end.
    return text + ",apad=whole_dur=" + num(cut.length()) + ",atrim=end=" + num(cut.cutEnd) +
           ",asetpts=PTS-STARTPTS";
}

// Ends in the same sample format as audioChain, so silent and sounding segments can be
// concatenated.
std::string silence(double seconds) {
    return "anullsrc=r=" + kSampleRateText + ":cl=stereo,atrim=end=" + num(seconds) + "," +
           kAudioFormat;
}

bool refuse(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return false;
}

} // namespace

// The output is filled only at the end, so a refusal leaves the caller's graph unchanged.
bool ProjectRenderer::render(const Project& project, TimeWindow window, ProjectGraph& out,
                             std::string* error) {
    if (!Project::validOutput(project.width, project.height, project.frameRate))
        return refuse(error, "the project's output format is not valid");
    const double total = project.lengthSeconds();
    if (!std::isfinite(window.startSeconds) || !std::isfinite(window.durationSeconds))
        return refuse(error, "the time window is not valid");
    // A negative start counts as 0 and a negative duration runs to the project's end; a window
    // past the end is cut there. In a 20 second project, start 15 with duration 10 gives 15 to 20.
    const double windowStart = std::max(0.0, window.startSeconds);
    const double windowEnd =
        window.durationSeconds < 0 ? total : std::min(total, windowStart + window.durationSeconds);
    const double length = windowEnd - windowStart;
    if (length < kMinimumSeconds)
        return refuse(error, "the project has nothing to play in this time window");
    // Clips outside the window are checked too, so one missing file refuses every window of the
    // project.
    for (const ClipList* track : {&project.mainTrack, &project.musicTrack})
        for (const auto& clip : *track)
            if (!ClipPath::acceptable(clip->path))
                return refuse(error, "a clip file is missing or not a regular file: " + clip->path);

    std::string graph;
    auto chain = [&graph](const std::string& text) {
        if (!graph.empty())
            graph += ';';
        graph += text;
    };

    std::string concatInputs;
    int segments = 0;
    for (const auto& clip : project.mainTrack) {
        Cut cut;
        if (!overlap(*clip, windowStart, windowEnd, cut))
            continue;
        // Only clips inside the window are numbered, so the labels have no gaps and the final
        // count matches concat's n.
        const std::string index = std::to_string(segments++);
        chain(videoChain(*clip, cut, project) + "[v" + index + "]");
        // concat needs sound for each segment, so a clip that is not audible supplies silence of
        // the same length.
        chain((clip->audible() ? audioChain(*clip, cut) : silence(cut.length())) + "[a" + index +
              "]");
        concatInputs += "[v" + index + "][a" + index + "]";
    }
    if (segments > 0) {
        chain(concatInputs + "concat=n=" + std::to_string(segments) + ":v=1:a=1[vcat][acat]");
    } else {
        // With no main-track piece in the window, black pictures and silence stand in under the
        // same labels, and the rest of the graph is built the same way.
        chain("color=c=black:s=" + std::to_string(project.width) + "x" +
              std::to_string(project.height) + ":r=" + num(project.frameRate) +
              ":d=" + num(length) + "[vcat]");
        chain(silence(length) + "[acat]");
    }
    // Segments may have different frame rates; this brings the joined stream to the project's
    // rate.
    chain("[vcat]fps=" + num(project.frameRate) + ",trim=end=" + num(length) + ",format=yuv420p[" +
          rendering::kVideoOutput + "]");

    std::string mixInputs = "[acat]";
    int music = 0;
    for (const auto& clip : project.musicTrack) {
        Cut cut;
        if (!clip->audible() || !overlap(*clip, windowStart, windowEnd, cut))
            continue;
        const std::string label = "[m" + std::to_string(music++) + "]";
        std::string text = audioChain(*clip, cut);
        // A music clip starting at 10 in a window from 4 waits 6 seconds. In a window from 12 its
        // cut starts at 2 and the delay is 0. The delay is written in samples, hence the S.
        const double delay = clip->trackStart + cut.cutStart - windowStart;
        if (delay > 0.0)
            text +=
                ",adelay=delays=" + std::to_string(std::llround(delay * rendering::kSampleRate)) +
                "S:all=1";
        chain(text + label);
        mixInputs += label;
    }
    // The main sound is the first input, so the mix ends with it and the input count is one more
    // than the music clips. Turning normalising off keeps the main sound from getting quieter as
    // music is added.
    if (music > 0)
        chain(mixInputs + "amix=inputs=" + std::to_string(music + 1) +
              ":duration=first:dropout_transition=0:normalize=0," + kAudioFormat +
              ",atrim=end=" + num(length) + "[" + rendering::kAudioOutput + "]");
    else
        chain("[acat]atrim=end=" + num(length) + "[" + rendering::kAudioOutput + "]");

    out.graph = std::move(graph);
    out.durationSeconds = length;
    out.width = project.width;
    out.height = project.height;
    out.frameRate = project.frameRate;
    out.sampleRate = rendering::kSampleRate;
    out.channels = rendering::kChannels;
    return true;
}

// The project lives only for this call and is never registered; the graph keeps nothing that
// points into it.
bool ProjectRenderer::renderFile(const std::string& projectPath, TimeWindow window,
                                 ProjectGraph& out, std::string* error) {
    const std::shared_ptr<Project> project = ProjectFile::read(projectPath, error);
    return project && render(*project, window, out, error);
}

} // namespace slideshow
