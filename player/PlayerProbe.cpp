// `FFplay_probeFile`: a short summary of a media file, independent of any playback.
#include "FfmpegHandles.h"
#include "PlayerInputName.h"
#include "player.h"

#include <cstring>
#include <string>

namespace qkplayer {

namespace {

// `size` is the whole target and must be at least 1. strncpy leaves a name that fills the space
// without a terminator, so the last byte is set by hand; a null name gives an empty string.
void copyName(char* target, size_t size, const char* name) {
    std::strncpy(target, name ? name : "", size - 1);
    target[size - 1] = '\0';
}

// Opens the stream's decoder to read what the demuxer alone does not tell; null on failure.
ff::CodecContextPtr openDecoder(const AVStream* stream) {
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return nullptr;
    ff::CodecContextPtr codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0 ||
        avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return nullptr;
    return codec;
}

} // namespace

} // namespace qkplayer

extern "C" int FFplay_probeFile(PlayerAVInfo* info) {
    using namespace qkplayer;
    if (!info)
        return -1;
    // The struct carries the file name in and the results out, so the name is saved, terminated
    // and put back around the clearing. After a failed open the caller finds its name and zeros.
    char filename[sizeof info->filename];
    std::memcpy(filename, info->filename, sizeof filename);
    filename[sizeof filename - 1] = '\0';
    std::memset(info, 0, sizeof *info);
    std::memcpy(info->filename, filename, sizeof filename);

    AVFormatContext* opened = nullptr;
    const std::string name = playerInputName(filename);
    if (avformat_open_input(&opened, name.c_str(), nullptr, nullptr) < 0)
        return -1;
    // The handle takes the input over only after a successful open; from here on each return
    // releases it.
    ff::FormatContextPtr input(opened);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return -1;
    // AVFormatContext counts microseconds; the integer division drops the fraction, so 2900000
    // reads 2. An unknown duration reads 0.
    info->duration = input->duration == AV_NOPTS_VALUE ? 0 : input->duration / 1000000;
    info->filesize = input->pb ? avio_size(input->pb) : 0;

    bool streamRead = false;
    // With several streams of one type the last one's values stay. A stream whose decoder does not
    // open fails the whole probe, even if earlier streams have already filled their fields.
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_AUDIO) {
            ff::CodecContextPtr codec = openDecoder(stream);
            if (!codec)
                return -1;
            copyName(info->audio_codec, sizeof info->audio_codec, codec->codec->name);
            info->audio_channels = codec->ch_layout.nb_channels;
            info->audio_samplerate = codec->sample_rate;
            info->audio_bitrate = double(codec->bit_rate);
            streamRead = true;
        } else if (type == AVMEDIA_TYPE_VIDEO) {
            // A cover picture has no frame rate (0/0): its rate reads 0.
            const AVRational rate = stream->avg_frame_rate;
            info->video_framerate = rate.den ? double(rate.num / rate.den) : 0.0;
            ff::CodecContextPtr codec = openDecoder(stream);
            if (!codec)
                return -1;
            info->width = codec->width;
            info->height = codec->height;
            // The ratio of the picture size in pixels, so 1920x1080 gives about 1.78; the stream's
            // sample aspect ratio does not enter.
            info->aspectratio = codec->height ? double(codec->width) / codec->height : 0.0;
            copyName(info->video_codec, sizeof info->video_codec, codec->codec->name);
            streamRead = true;
        }
    }
    // A file with neither an audio nor a video stream, such as one with subtitles alone, counts as
    // a failure.
    return streamRead ? 0 : -1;
}
