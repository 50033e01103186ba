// The in-process prober: FFMpeg_AVInfo and FFMpeg_FreeStreamInfo over libavformat.
#include "fflib.h"

#include "FfmpegHandles.h"
#include "ProbeStream.h"
#include "ProjectInput.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using ff::FormatContextPtr;

struct StreamArrayDeleter {
    void operator()(StreamInfo* streams) const { std::free(streams); }
};
using StreamArrayPtr = std::unique_ptr<StreamInfo, StreamArrayDeleter>;

// Reading limits of the stream analysis (FFmpeg's defaults are 5 MB and 5 s). The analysis
// stops as soon as every stream is known, usually within the first frames; these bound the
// files it reads on, such as PCM in WAV, whose samples FFmpeg checks for another codec.
constexpr int64_t kProbeSizeBytes = 2 * 1024 * 1024;
constexpr int64_t kAnalyzeDurationMicroseconds = 3 * AV_TIME_BASE;

// Everything after `filename` is the probe's result; callers do not clear it first.
void clearResult(MediaInfo& info) {
    std::memset(reinterpret_cast<char*>(&info) + sizeof info.filename, 0,
                sizeof info - sizeof info.filename);
    info.video_stream_index = -1;
}

// Text rendered as pictures (ANSI art and its kin): any long text file opens this way, and it
// is not a video a user means to convert.
bool isTextArt(AVCodecID codec) {
    return codec == AV_CODEC_ID_ANSI || codec == AV_CODEC_ID_BINTEXT || codec == AV_CODEC_ID_XBIN ||
           codec == AV_CODEC_ID_IDF;
}

// Usable media has sound or a moving picture; a lone subtitle or data track is not.
bool hasAudioOrVideo(const AVFormatContext* format) {
    bool found = false;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        if (isTextArt(stream->codecpar->codec_id))
            return false;
        const int type = fflib::probeStreamType(stream);
        found = found || type == kStreamTypeVideo || type == kStreamTypeAudio;
    }
    return found;
}

// A file cut short can keep an index that points past its end (an MP4 whose index comes first,
// as web and camera files have it): it opens and analyses like a whole one, but is not.
bool indexReachesPastEnd(const AVFormatContext* format, int64_t fileSizeBytes) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* stream = format->streams[i];
        const int entries = avformat_index_get_entries_count(stream);
        for (int e = 0; e < entries; ++e) {
            const AVIndexEntry* entry = avformat_index_get_entry(stream, e);
            if (entry && entry->pos >= 0 && entry->pos + entry->size > fileSizeBytes)
                return true;
        }
    }
    return false;
}

int64_t wholeSeconds(int64_t durationMicroseconds) {
    return durationMicroseconds == AV_NOPTS_VALUE || durationMicroseconds <= 0
               ? 0
               : durationMicroseconds / AV_TIME_BASE;
}

void fillVideoFields(const AVStream* stream, AVFormatContext* format, MediaInfo& info) {
    const fflib::DisplaySize size = fflib::probeDisplaySize(stream);
    fflib::copyText(info.video_codec, sizeof info.video_codec,
                    avcodec_get_name(stream->codecpar->codec_id));
    info.width = size.width;
    info.height = size.height;
    info.video_framerate = fflib::probeFrameRate(stream);
    info.aspectratio = fflib::probeDisplayAspect(stream, format);
    info.video_bitrate = fflib::probeBitRate(stream);
}

void fillAudioFields(const AVStream* stream, MediaInfo& info) {
    fflib::copyText(info.audio_codec, sizeof info.audio_codec,
                    avcodec_get_name(stream->codecpar->codec_id));
    info.audio_bitrate = fflib::probeBitRate(stream);
    info.audio_samplerate = double(std::max(stream->codecpar->sample_rate, 0));
    info.audio_channels = std::max(stream->codecpar->ch_layout.nb_channels, 0);
}

// Fills `info` and the stream array from an opened, analysed file. The first video stream
// that is not a cover picture and the first audio stream give the file's summary fields.
StreamArrayPtr summarize(AVFormatContext* format, int64_t fileSizeBytes, MediaInfo& info) {
    const unsigned count = format->nb_streams;
    StreamArrayPtr streams(static_cast<StreamInfo*>(std::calloc(count, sizeof(StreamInfo))));
    if (!streams)
        return nullptr;
    for (unsigned i = 0; i < count; ++i) {
        const AVStream* stream = format->streams[i];
        StreamInfo& entry = streams.get()[i];
        fflib::describeStream(stream, entry);
        if (entry.stream_type == kStreamTypeVideo && info.video_stream_index < 0) {
            info.video_stream_index = int32_t(i);
            fillVideoFields(stream, format, info);
        } else if (entry.stream_type == kStreamTypeAudio) {
            if (info.audio_stream_count == 0)
                fillAudioFields(stream, info);
            ++info.audio_stream_count;
        } else if (entry.stream_type == kStreamTypeSubtitle) {
            ++info.subtitle_stream_count;
        }
    }
    info.stream_count = int32_t(count);
    info.filesize = fileSizeBytes;
    info.duration = wholeSeconds(format->duration);
    return streams;
}

int probeMediaFile(const std::string& path, MediaInfo& info, StreamInfo** streams) {
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0)
        return -1;
    FormatContextPtr format =
        ff::openLocalInput(path, kProbeSizeBytes, kAnalyzeDurationMicroseconds);
    if (!format || avformat_find_stream_info(format.get(), nullptr) < 0 ||
        !hasAudioOrVideo(format.get()) || indexReachesPastEnd(format.get(), status.st_size))
        return -1;
    StreamArrayPtr array = summarize(format.get(), int64_t(status.st_size), info);
    if (!array) {
        clearResult(info);
        return -1;
    }
    *streams = array.release();
    return 0;
}

} // namespace

extern "C" int FFMpeg_AVInfo(MediaInfo* io, StreamInfo** streams) {
    if (streams)
        *streams = nullptr;
    if (!io || !streams)
        return -1;
    clearResult(*io);
    // A path that does not fit its field is refused rather than cut to another file's name.
    const size_t pathLength = strnlen(io->filename, sizeof io->filename);
    if (pathLength == 0 || pathLength == sizeof io->filename)
        return -1;
    try {
        const std::string path(io->filename, pathLength);
        if (fflib::isProjectPath(path))
            return fflib::probeProject(io, streams);
        return probeMediaFile(path, *io, streams);
    } catch (...) {
        // Nothing may cross the C interface; a failed allocation is a failed probe.
        clearResult(*io);
        return -1;
    }
}

extern "C" void FFMpeg_FreeStreamInfo(StreamInfo* streams) {
    std::free(streams);
}
