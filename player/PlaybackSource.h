#pragma once
// The seam for inputs that are not read by a demuxer: a timeline project (.ktpj) is rendered by
// the project library into decoded pictures and samples. A source hands those out directly;
// the read thread then feeds the frame rings from it instead of the packet queues. Until a
// source is provided, project paths are refused by FFplay_start.
#include <string>

extern "C" {
#include <libavutil/frame.h>
}

namespace qkplayer {

class PlaybackSource {
public:
    virtual ~PlaybackSource() = default;
    virtual double durationSeconds() const = 0;
    virtual bool hasVideo() const = 0;
    virtual bool hasAudio() const = 0;
    // The next picture (any pixel format) or block of samples: 1 one came, 0 the end, < 0 an
    // error. Times are in seconds from the start of the project (frame->pts with time base
    // 1/1000000).
    virtual int readVideo(AVFrame* frame) = 0;
    virtual int readAudio(AVFrame* frame) = 0;
    // Renders again from `seconds`.
    virtual int seek(double seconds) = 0;
};

// Whether `path` names a timeline project, which needs a PlaybackSource.
bool isProjectSourcePath(const std::string& path);

} // namespace qkplayer
