/*
 * Opens a media file, picks one stream and copies its properties into a clip. Both probes take the
 * same path: open, choose the stream, demand a known duration, then fill the record. A probe that
 * fails may already have changed the clip, for instance hasAudio, so the caller should discard it.
 */
#include "MediaFileProbe.h"

#include "ClipPath.h"
#include "FfmpegHandles.h"

extern "C" {
#include <libavutil/display.h>
}

#include <cmath>

namespace slideshow {
namespace {

using InputPtr = ff::FormatContextPtr;

InputPtr openInput(const std::string& path) {
    InputPtr input = ff::openLocalInput(path);
    // Reading the header alone is not enough for some formats; this call reads packets to find
    // missing sizes, rates and durations.
    if (!input || avformat_find_stream_info(input.get(), nullptr) < 0)
        return nullptr;
    return input;
}

// Turns a count of time base units into seconds: 180000 at 1/90000 is 2.0. A missing time stamp
// counts as 0.
double seconds(int64_t value, AVRational timeBase) {
    return value == AV_NOPTS_VALUE ? 0.0 : double(value) * av_q2d(timeBase);
}

// The stream's own duration (what the renderer reads of it), else the container's.
double durationOf(const AVFormatContext* input, const AVStream* stream) {
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return seconds(stream->duration, stream->time_base);
    // The container counts in microseconds, not in the stream's time base: 2500000 gives 2.5.
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        return double(input->duration) / AV_TIME_BASE;
    // Zero stands for an unknown length, which both probes refuse.
    return 0.0;
}

} // namespace

// The converter's rules for a display matrix, so a project shows a clip the way a plain
// conversion does: the turn from the matrix's angle, and a mirror where the matrix's entries
// have the sign of a reflection.
Orientation MediaFileProbe::orientation(const AVStream& stream) {
    size_t size = 0;
    const uint8_t* data = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // The matrix is nine 32-bit numbers, and the calls below read it without knowing its size.
    if (!data || size < 9 * sizeof(int32_t))
        return {};
    const auto* matrix = reinterpret_cast<const int32_t*>(data);
    // The matrix holds the counter-clockwise turn that shows the picture upright.
    const double degrees = -av_display_rotation_get(matrix);
    // A matrix without a usable scale gives NaN, which must not reach lround.
    if (std::isnan(degrees))
        return {};
    // Rounds to the nearest quarter turn and wraps it into 0..3: -90 becomes -1, then 3.
    const int turns = int(((std::lround(degrees / 90.0) % 4) + 4) % 4);
    switch (turns) {
    // For a quarter turn the diagonal is near zero, so the sign of matrix[1] * matrix[3] decides.
    // matrix[1] is positive here, and a positive matrix[3] then means a reflection; for three
    // turns both signs are reversed.
    case 1:
        return {1, matrix[3] > 0};
    case 3:
        return {3, matrix[3] < 0};
    // A plain left-right mirror also reads as 180 degrees, because the angle comes from the first
    // row only. The sign of matrix[4] tells it from a real half turn.
    case 2: {
        const bool leftRight = matrix[0] < 0;
        const bool upDown = matrix[4] < 0;
        if (leftRight && upDown)
            return {2, false};
        if (leftRight)
            return {0, true};
        return upDown ? Orientation{2, true} : Orientation{};
    }
    // An upside-down flip reads as 0 degrees; it equals a half turn followed by a left-right
    // mirror.
    default:
        return matrix[4] < 0 ? Orientation{2, true} : Orientation{};
    }
}

bool MediaFileProbe::probeVideo(const std::string& path, Clip& clip) {
    InputPtr input = openInput(path);
    if (!input)
        return false;
    const AVStream* picture = nullptr;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        // Takes the first video stream that is not a cover picture. The loop runs on after that,
        // as a sound stream may come later.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) && !picture)
            picture = stream;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            clip.hasAudio = true;
    }
    if (!picture || picture->codecpar->width <= 0 || picture->codecpar->height <= 0)
        return false;
    const double duration = durationOf(input.get(), picture);
    // Written this way round so that NaN is refused as well as zero.
    if (!(duration > 0.0))
        return false;

    // Size and aspect as displayed: a picture on its side swaps them.
    clip.orientation = orientation(*picture);
    const bool onItsSide = clip.orientation.onItsSide();
    const int codedWidth = picture->codecpar->width;
    const int codedHeight = picture->codecpar->height;
    SSVideoInfo& info = clip.video;
    ClipPath::copyTo(path, info.FileName);
    // A 1920 x 1080 picture on its side is recorded as 1080 x 1920.
    info.nWidth = onItsSide ? codedHeight : codedWidth;
    info.nHeight = onItsSide ? codedWidth : codedHeight;
    info.fDuration = float(duration);
    info.fStartTime = float(seconds(picture->start_time, picture->time_base));
    const AVRational sar = picture->codecpar->sample_aspect_ratio;
    // An unset sample aspect has a zero in it and is taken as square pixels.
    const double pixelAspect = sar.num > 0 && sar.den > 0 ? av_q2d(sar) : 1.0;
    // With 720 x 576 and pixels of 16:15 this is 1.25 x 1.0667, about 1.333; on its side the
    // picture gets 0.75.
    const double codedAspect = pixelAspect * codedWidth / codedHeight;
    info.fAspectRatio = float(onItsSide ? 1.0 / codedAspect : codedAspect);
    info.nPixelFormt = picture->codecpar->format;
    const AVRational rate =
        av_guess_frame_rate(input.get(), const_cast<AVStream*>(picture), nullptr);
    // Falls back to 25 frames per second, so the recorded rate is not zero when none can be
    // guessed.
    info.fFrameRate = rate.num > 0 && rate.den > 0 ? float(av_q2d(rate)) : 25.0f;
    return true;
}

bool MediaFileProbe::probeAudio(const std::string& path, int audioStream, Clip& clip) {
    InputPtr input = openInput(path);
    if (!input)
        return false;
    const int index =
        audioStream >= 0 ? audioStream
                         : av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // Catches both a failed search, which gives a negative number, and a requested index past the
    // last stream.
    if (index < 0 || unsigned(index) >= input->nb_streams)
        return false;
    const AVStream* sound = input->streams[index];
    // A requested index may point at a picture or subtitle stream.
    if (sound->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
        return false;
    const double duration = durationOf(input.get(), sound);
    if (!(duration > 0.0))
        return false;

    SSAudioInfo& info = clip.audio;
    ClipPath::copyTo(path, info.FileName);
    info.nAudioTrackNum = index;
    info.nSampleRate = sound->codecpar->sample_rate;
    info.nChannel = sound->codecpar->ch_layout.nb_channels;
    const int bytes = av_get_bytes_per_sample(AVSampleFormat(sound->codecpar->format));
    // Prefers the true depth, such as 24 bits carried in 32-bit samples, to the storage size of
    // the sample format.
    info.nBitsPerSample =
        sound->codecpar->bits_per_raw_sample > 0 ? sound->codecpar->bits_per_raw_sample : bytes * 8;
    info.fDuration = float(duration);
    // Sound may begin late in its file: a start of 4410 at 1/44100 gives 0.1 seconds.
    clip.audioStartSeconds = seconds(sound->start_time, sound->time_base);
    return true;
}

} // namespace slideshow
