/*
 * Lets a project file take the place of a media file, as a conversion input and as a probe target.
 * A conversion renders the project to filter graph text, which ffmpeg opens through its lavfi
 * input. A probe reads the project, takes its facts and writes them into the records that a media
 * file would fill. The two paths share no state.
 */
#include "ProjectInput.h"

#include "ProbeStream.h"
#include "ProjectRendering.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace fflib {
namespace {

// One argument of a program may not exceed 32 pages on Linux (MAX_ARG_STRLEN).
constexpr size_t kMaxGraphBytes = 32 * 4096 - 1;

} // namespace

// The comparison is case-sensitive, and a bare ".ktpj" with no name before it does not count.
bool isProjectPath(std::string_view path) {
    return path.size() > 5 && path.substr(path.size() - 5) == ".ktpj";
}

bool translateProjectInput(const std::string& projectPath, double startSeconds,
                           double durationSeconds, ProjectInput& out) {
    slideshow::ProjectGraph rendered;
    std::string error;
    const slideshow::TimeWindow window{startSeconds, durationSeconds};
    if (!slideshow::rendering::renderFile(projectPath, window, rendered, &error)) {
        out.error = "The project '" + projectPath + "' cannot be converted: " + error + ".";
        return false;
    }
    // The graph travels as a single argument, so its limit is 131071 bytes, which leaves one for
    // the terminating NUL.
    if (rendered.graph.size() > kMaxGraphBytes) {
        out.error = "The project '" + projectPath + "' has too many clips to convert at once.";
        return false;
    }
    out.inputArgs = {"-f", "lavfi", "-i", rendered.graph};
    out.error.clear();
    return true;
}

int probeProject(MediaInfo* io, StreamInfo** streams) {
    if (!io || !streams)
        return -1;
    *streams = nullptr;
    // The bounded length keeps the read inside the field even when all 1024 bytes are used without
    // a NUL.
    const std::string path(io->filename, strnlen(io->filename, sizeof io->filename));
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0)
        return -1;
    const std::shared_ptr<const slideshow::Project> project =
        slideshow::rendering::readProject(path);
    if (!project)
        return -1;
    const slideshow::ProjectFacts facts = slideshow::rendering::facts(*project);
    if (facts.lengthSeconds <= 0.0)
        return -1;

    constexpr int kStreams = 2;
    // Zeroed memory leaves the fields not set below at zero. This is the last step that can fail
    // and io is first written after it, so a -1 return leaves io's fields untouched. On success
    // the array passes to the caller.
    auto* array = static_cast<StreamInfo*>(std::calloc(kStreams, sizeof(StreamInfo)));
    if (!array)
        return -1;
    const int width = facts.width;
    const int height = facts.height;
    const double rate = facts.frameRate;
    const int sampleRate = slideshow::rendering::kSampleRate;

    copyText(io->video_codec, sizeof io->video_codec, "rawvideo");
    copyText(io->audio_codec, sizeof io->audio_codec, "pcm_f32le");
    io->video_framerate = rate;
    io->aspectratio = double(width) / double(height);
    io->video_bitrate = 0.0;
    io->width = width;
    io->height = height;
    io->audio_bitrate = 0.0;
    io->audio_samplerate = sampleRate;
    io->audio_channels = slideshow::rendering::kChannels;
    io->filesize = int64_t(status.st_size);
    // The fraction is dropped: 12.9 seconds is stored as 12.
    io->duration = int64_t(facts.lengthSeconds); // whole seconds, as for media files
    io->stream_count = kStreams;
    io->audio_stream_count = 1;
    io->video_stream_index = 0;

    StreamInfo& video = array[0];
    video.stream_type = kStreamTypeVideo;
    // Five significant digits print 25 as "25" and 30000/1001 as "29.97".
    std::snprintf(video.explain, sizeof video.explain, "Video: rawvideo, yuv420p, %dx%d, %.5g fps",
                  width, height, rate);
    video.details.video.video_width = width;
    video.details.video.video_height = height;
    video.details.video.video_framerate = float(rate);

    StreamInfo& audio = array[1];
    audio.stream_type = kStreamTypeAudio;
    std::snprintf(audio.explain, sizeof audio.explain, "Audio: pcm_f32le, %d Hz, stereo, fltp",
                  sampleRate);

    *streams = array;
    return 0;
}

} // namespace fflib
