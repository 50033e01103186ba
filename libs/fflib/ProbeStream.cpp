/*
 * Turns one libavformat stream into the values the prober reports: type, label, picture size,
 * aspect, frame rate, bit rate and language. describeStream fills a whole StreamInfo entry by
 * calling the other helpers, which can also be used alone for a file's summary fields. Nothing is
 * kept between calls, and the stream is only read. Unknown numbers come out as 0 and unknown
 * languages as empty text, so callers need no separate error path.
 */
#include "ProbeStream.h"

#include "FfmpegHandles.h"
#include "ProbeLanguage.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

namespace fflib {

namespace {

using ff::CodecContextPtr;

// FFmpeg marks an unknown rate with a zero numerator or denominator; testing both avoids a
// division by zero. 30000/1001 gives about 29.97.
double rateOf(AVRational rate) {
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
}

// True when the display matrix turns the picture by an odd number of quarter turns.
bool turnedOnItsSide(const AVStream* stream) {
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < 9 * sizeof(int32_t))
        return false;
    const double degrees = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(degrees))
        return false;
    // Rounds to the nearest quarter turn: 90 gives 1 and -90 gives -1, both odd, while 180 gives
    // 2. Comparing with 0 rather than 1 matters because -1 % 2 is -1.
    return std::lround(degrees / 90.0) % 2 != 0;
}

// One byte is kept for the terminator, so a tag too long for its field gives empty text rather
// than a cut code.
std::string languageOf(const AVStream* stream, size_t capacity) {
    const AVDictionaryEntry* entry = av_dict_get(stream->metadata, "language", nullptr, 0);
    return entry ? normalizedLanguageCode(entry->value, capacity - 1) : std::string();
}

// avcodec_string's line without the container's codec tag, so labels can be cut from it.
void writeDescription(const AVStream* stream, char* destination, size_t capacity) {
    char line[512] = {};
    CodecContextPtr context(avcodec_alloc_context3(nullptr));
    if (context && avcodec_parameters_to_context(context.get(), stream->codecpar) >= 0) {
        context->codec_tag = 0;
        avcodec_string(line, sizeof line, context.get(), 0);
    } else {
        // Fallback when no codec context can be had: a shorter line such as "Video: h264",
        // capitalised like avcodec_string's own.
        const char* kind = av_get_media_type_string(stream->codecpar->codec_type);
        std::snprintf(line, sizeof line, "%s: %s", kind ? kind : "unknown",
                      avcodec_get_name(stream->codecpar->codec_id));
        line[0] = char(std::toupper(static_cast<unsigned char>(line[0])));
    }
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
        std::snprintf(destination, capacity, "%s (attached pic)", line);
    else
        copyText(destination, capacity, line);
}

} // namespace

// Cuts text that does not fit and still terminates it: "mpeg4" in 4 bytes becomes "mpe". The "%s"
// keeps percent signs in the text from being read as formats.
void copyText(char* destination, size_t capacity, const char* text) {
    std::snprintf(destination, capacity, "%s", text ? text : "");
}

int probeStreamType(const AVStream* stream) {
    switch (stream->codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        return (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) ? kStreamTypeAttachedPicture
                                                                   : kStreamTypeVideo;
    case AVMEDIA_TYPE_AUDIO:
        return kStreamTypeAudio;
    case AVMEDIA_TYPE_DATA:
        return kStreamTypeData;
    case AVMEDIA_TYPE_SUBTITLE:
        return kStreamTypeSubtitle;
    case AVMEDIA_TYPE_ATTACHMENT:
        return kStreamTypeAttachment;
    default:
        return kStreamTypeUnknown;
    }
}

// Gives the size as shown: 1920x1080 with a quarter turn becomes 1080x1920.
DisplaySize probeDisplaySize(const AVStream* stream) {
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->codec_type != AVMEDIA_TYPE_VIDEO)
        return {};
    DisplaySize size{std::max(parameters->width, 0), std::max(parameters->height, 0)};
    if (turnedOnItsSide(stream))
        std::swap(size.width, size.height);
    return size;
}

double probeDisplayAspect(const AVStream* stream, AVFormatContext* format) {
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->codec_type != AVMEDIA_TYPE_VIDEO || parameters->width <= 0 ||
        parameters->height <= 0)
        return 0.0;
    // An unknown pixel shape counts as square. For 720x576 with 16:15 pixels the result is 720 *
    // 16/15 / 576, about 1.33, or 0.75 when turned on its side.
    AVRational sampleAspect =
        av_guess_sample_aspect_ratio(format, const_cast<AVStream*>(stream), nullptr);
    if (sampleAspect.num <= 0 || sampleAspect.den <= 0)
        sampleAspect = AVRational{1, 1};
    const double aspect = double(parameters->width) * av_q2d(sampleAspect) / parameters->height;
    return turnedOnItsSide(stream) ? 1.0 / aspect : aspect;
}

double probeFrameRate(const AVStream* stream) {
    if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
        return 0.0;
    const double average = rateOf(stream->avg_frame_rate);
    // The average rate is preferred; r_frame_rate serves only when there is no average.
    return average > 0.0 ? average : rateOf(stream->r_frame_rate);
}

double probeBitRate(const AVStream* stream) {
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->bit_rate > 0)
        return double(parameters->bit_rate);
    if (parameters->codec_type != AVMEDIA_TYPE_AUDIO)
        return 0.0;
    // Codecs with a fixed sample size, such as PCM, let the rate be computed: 44100 Hz, 2 channels
    // and 16 bits give 1411200. Others return 0 here.
    const int bitsPerSample = av_get_bits_per_sample(parameters->codec_id);
    return bitsPerSample > 0
               ? double(parameters->sample_rate) * parameters->ch_layout.nb_channels * bitsPerSample
               : 0.0;
}

// Details are written only for video, audio and subtitles, so `out` should arrive zeroed, as
// summarize's calloc provides.
void describeStream(const AVStream* stream, StreamInfo& out) {
    out.stream_type = probeStreamType(stream);
    writeDescription(stream, out.explain, sizeof out.explain);
    // Switches on the codec type, not on out.stream_type, so a cover picture gets its size too.
    switch (stream->codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO: {
        const DisplaySize size = probeDisplaySize(stream);
        out.details.video.video_width = size.width;
        out.details.video.video_height = size.height;
        out.details.video.video_framerate = float(probeFrameRate(stream));
        break;
    }
    case AVMEDIA_TYPE_AUDIO: {
        auto& language = out.details.audio.audio_language;
        copyText(language, sizeof language, languageOf(stream, sizeof language).c_str());
        break;
    }
    case AVMEDIA_TYPE_SUBTITLE: {
        auto& language = out.details.subtitle.subtitle_language;
        copyText(language, sizeof language, languageOf(stream, sizeof language).c_str());
        break;
    }
    default:
        break;
    }
}

} // namespace fflib
