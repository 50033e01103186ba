/*
 * Turns an encoding task and its output options into an ffmpeg argument list and runs it.
 * convertTask has argumentsForTask choose between trimming, rotating, compressing and full
 * conversion, logs the list, and hands it to startConvert, which passes it on as a C argument
 * array. Each argument is its own string, so paths with spaces need no quoting, while the
 * free-text option fields are split at spaces. Order within a list matters, since ffmpeg applies
 * an option to the next file named. Working out a preset size writes into the task's options, so
 * building a list can change them.
 */
#include "Conversion.h"

#include "ConversionOption.h"
#include "EffectChain.h"
#include "EncodingTask.h"
#include "FilterProfile.h"
#include "Log.h"
#include "NumberText.h"
#include "Paths.h"
#include "SubtitleCharset.h"

#include <array>
#include <cstdio>
#include <strings.h>

namespace {

using Argv = Conversion::Argv;

std::string fixed(double value, int decimals) {
    return numbertext::formatFixed(value, decimals);
}
std::string integer(int64_t value) {
    return numbertext::formatInt(value);
}
std::string utf8(const QString& text) {
    return text.toStdString();
}

bool equalsIgnoringCase(const char* a, const char* b) {
    return strcasecmp(a, b) == 0;
}

void append(Argv& argv, std::initializer_list<std::string> args) {
    argv.insert(argv.end(), args.begin(), args.end());
}

// For option fields that hold several arguments in one text; an empty text adds nothing.
void appendTokens(Argv& argv, const char* text) {
    const Argv tokens = Conversion::splitTokens(text);
    argv.insert(argv.end(), tokens.begin(), tokens.end());
}

struct Size {
    int width = 0;
    int height = 0;
};

// The sizes of resize options 1 to 8 and the names ffmpeg knows them by.
constexpr std::array<const char*, 8> kPresetSizeNames = {
    "sqcif", "qcif", "cif", "4cif", "320x240", "640x480", "720x480", "720x576"};

// 1 to 8 are the presets and 9 is the custom size; any other value means that no output size is
// chosen.
bool hasResizeOption(const ConversionOption& option) {
    return option.nVideoRiszeOption >= 1 && option.nVideoRiszeOption <= 9;
}

// Presets 1 to 8 keep their size in the custom size fields, which the aspect rule then reads.
Size outputSize(ConversionOption& option) {
    // Option 9 skips this, as its custom fields already hold the size.
    if (option.nVideoRiszeOption >= 1 && option.nVideoRiszeOption <= 8) {
        GetOptionOutputSize(&option.nVideoCustomSizeX, &option.nVideoCustomSizeY, &option);
    }
    return {option.nVideoCustomSizeX, option.nVideoCustomSizeY};
}

// A 640x480 output with 10 pixels of padding left and right leaves 620x480 for the picture.
Size padInnerSize(const ConversionOption& option, Size size) {
    return {size.width - option.nVideoPadLeft - option.nVideoPadRight,
            size.height - option.nVideoPadTop - option.nVideoPadBottom};
}

std::string sizeText(Size size) {
    return integer(size.width) + "x" + integer(size.height);
}

// Left 10, right 20, top 4 and bottom 6 give "crop=in_w-30:in_h-10:10:4": the size that remains,
// then the corner where it starts.
std::string cropText(const ConversionOption& o) {
    return "crop=in_w-" + integer(o.nVideoCropLeft + o.nVideoCropRight) + ":in_h-" +
           integer(o.nVideoCropTop + o.nVideoCropBottom) + ":" + integer(o.nVideoCropLeft) + ":" +
           integer(o.nVideoCropTop);
}

// The colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 255
// becomes 0x0000ff. The text takes 10 characters at most with its terminator removed from view,
// well within the buffer.
std::string padText(const ConversionOption& o) {
    char colour[16];
    const unsigned rgb = static_cast<unsigned>(o.nVideoPadColor);
    std::snprintf(colour, sizeof colour, "0x%02x%02x%02x", (rgb >> 16) & 0xff, (rgb >> 8) & 0xff,
                  rgb & 0xff);
    return "pad=in_w+" + integer(o.nVideoPadLeft + o.nVideoPadRight) + ":in_h+" +
           integer(o.nVideoPadTop + o.nVideoPadBottom) + ":" + integer(o.nVideoPadLeft) + ":" +
           integer(o.nVideoPadTop) + ":" + colour;
}

// Effects, the burned-in subtitle, then crop and pad. With pad and an output size the picture
// is scaled to the size inside the pad first, so the padded output has the chosen size.
std::string videoFilterChain(ConversionOption& option, EncodingTask& task) {
    // Each filter works on the picture the one before it produced. Cropping after padding would
    // cut into the new border instead of the picture.
    std::vector<std::string> parts;
    const std::string effects = utf8(task.filtersParameter());
    if (!effects.empty())
        parts.push_back(effects);
    if (option.cSubtitlePath[0] != '\0')
        parts.push_back(
            Conversion::getFilterPara(Conversion::SubtitleFilter(), option.cSubtitlePath));
    if (option.bVideoEnableCrop)
        parts.push_back(cropText(option));
    if (option.bVideoEnablePad) {
        if (hasResizeOption(option)) {
            const Size inner = padInnerSize(option, outputSize(option));
            parts.push_back("scale=" + integer(inner.width) + ":" + integer(inner.height));
        }
        parts.push_back(padText(option));
    }
    std::string chain;
    for (const auto& part : parts) {
        // A filter text can come back empty, as from getFilterPara without a definition, and would
        // leave a stray comma in the chain.
        if (part.empty())
            continue;
        if (!chain.empty())
            chain += ',';
        chain += part;
    }
    return chain;
}

// Codec pairs: "auto" leaves the choice to the encoder library.
void appendCodec(Argv& argv, const char* option, const char* codec) {
    if (!equalsIgnoringCase(codec, "auto"))
        append(argv, {option, codec});
}

// For 1920x1080 the quotient 1.77778 becomes 1.77773 and is written as 1.7777. Values outside 0 to
// 3 add no aspect argument.
void appendAspect(Argv& argv, ConversionOption& option, EncodingTask& task) {
    // Subtracting 0.00005 makes the four-decimal text cut off instead of rounding up.
    switch (option.nAspect) {
    case 0: {
        const Size size = hasResizeOption(option) ? outputSize(option)
                                                  : Size{option.nSourceWidth, option.nSourceHeight};
        // A source whose height is unknown gets no aspect argument, which also avoids dividing by
        // zero.
        if (size.height > 0)
            append(argv, {"-aspect", fixed(double(size.width) / size.height - 0.00005, 4)});
        break;
    }
    case 1:
        append(argv, {"-aspect", "4:3"});
        break;
    case 2:
        append(argv, {"-aspect", "16:9"});
        break;
    case 3:
        if (task.dbInVideoAspectRatio() > 0)
            append(argv, {"-aspect", fixed(task.dbInVideoAspectRatio() - 0.00005, 4)});
        break;
    default:
        break;
    }
}

void appendTrimStart(Argv& argv, const EncodingTask& task) {
    if (task.startTime()->automatic == 0)
        append(argv, {"-ss", fixed(task.startTime()->time, 3)});
}

// -t takes a length, not an end position: start 12.5 and end 20 give "-t 7.500". The start time is
// subtracted even when the start is automatic.
void appendTrimLength(Argv& argv, const EncodingTask& task) {
    if (task.endTime()->automatic == 0)
        append(argv, {"-t", fixed(task.endTime()->time - task.startTime()->time, 3)});
}

// Into the log, like every other entry of the engine.
void printCommandLine(const Argv& argv, const char* heading) {
    platform::logInfo(heading + Conversion::commandLineText(argv));
}

} // namespace

// Only spaces separate, and runs of them count as one, so "-a  b " gives "-a" and "b". Quotes have
// no meaning here, so a token cannot contain a space.
Argv Conversion::splitTokens(const std::string& text) {
    Argv tokens;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = text.find_first_not_of(' ', pos);
        if (start == std::string::npos)
            break;
        const size_t end = text.find(' ', start);
        // For the last token end is npos, which makes substr take the rest of the text.
        tokens.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        pos = end == std::string::npos ? text.size() : end;
    }
    return tokens;
}

// For reading in the log only: arguments are not quoted, so one with spaces cannot be told from
// several.
std::string Conversion::commandLineText(const Argv& argv) {
    std::string text;
    for (const auto& arg : argv)
        text += arg + ' ';
    return text + "  \n";
}

// The start and length stand before -i and so limit what is read from the input. What follows -i
// applies to the output, whose name must come last. The first entry fills the program name's place
// in argv.
void Conversion::convertParas(EncodingTask& task, Argv& argv) {
    ConversionOption& option = *task.outputOption();
    argv.push_back("ffmain");
    appendTokens(argv, option.BeforePara);
    appendTrimStart(argv, task);
    appendTrimLength(argv, task);
    append(argv, {"-i", utf8(task.fullName()), "-allow_sw", "1"});
    appendTokens(argv, option.Para);
    ConvertPara(argv, option, task);
    argv.push_back(utf8(task.outputName()));
}

// Adds the output options only, so it has to run after the input is named and before the output
// name is added.
void Conversion::ConvertPara(Argv& argv, ConversionOption& option, EncodingTask& task) {
    if (option.cMapAll[0] != '\0' && !equalsIgnoringCase(option.cMapAll, "auto") && !task.isMusic())
        append(argv, {"-map", option.cMapAll});
    if (option.cAudioMap[0] != '\0' && task.hasAudioTrack() && !option.bDisableAudio)
        append(argv, {"-map", option.cAudioMap});
    appendCodec(argv, "-vcodec", option.cVideoCodec);
    appendCodec(argv, "-acodec", option.cAudioCodec);
    if (option.bDisableVideo) {
        argv.push_back("-vn");
    } else {
        // The rates are held in kbit/s, hence the "k" suffix.
        const int kbps =
            option.bVideoCustomBitRate ? option.nVideoCustomBitRate : option.nVideoDefaultBitRate;
        append(argv, {"-b:v", integer(kbps) + "k"});
    }
    if (option.bVideoCustomFrameRate)
        append(argv, {"-r", fixed(option.nVideoCustomFrameRate, 3)});
    if (option.bDisableAudio)
        argv.push_back("-an");
    if (option.bAudioCustomSampleRate)
        append(argv, {"-ar", integer(option.nAudioCustomSampleRate)});
    if (option.nAudioChannel != 0)
        append(argv, {"-ac", integer(option.nAudioChannel)});
    if (option.bAudioCustomVolume)
        append(argv, {"-vol", integer(option.nAudioVolume)});
    if (option.bAudioCustomBitRate)
        append(argv, {"-b:a", integer(option.nAudioCustomBitRate) + "k"});

    if (hasResizeOption(option)) {
        const Size size = outputSize(option);
        // Option 3 gives "cif" without padding and "352x288" with it. When padded, this equals the
        // size the filter chain produces, so ffmpeg has nothing left to scale.
        if (option.bVideoEnablePad || option.nVideoRiszeOption == 9)
            append(argv, {"-s", sizeText(size)});
        else
            append(argv, {"-s", kPresetSizeNames[size_t(option.nVideoRiszeOption - 1)]});
    }
    appendAspect(argv, option, task);

    const std::string chain = videoFilterChain(option, task);
    if (!chain.empty())
        append(argv, {"-vf", chain});
}

// Streams are copied rather than encoded again, so a video cut can begin only at a keyframe. Here
// the length follows -i and limits the output instead of the input.
void Conversion::convertParasToTrim(EncodingTask& task, Argv& argv) {
    argv.push_back("ffmain");
    appendTokens(argv, task.outputOption()->BeforePara);
    appendTrimStart(argv, task);
    append(argv, {"-i", utf8(task.fullName())});
    appendTrimLength(argv, task);
    if (task.isOnlyTrimForAudio)
        argv.push_back("-vn");
    else
        append(argv, {"-vcodec", "copy"});
    append(argv, {"-acodec", "copy", utf8(task.outputName())});
}

// Types 0 and 1 turn the picture a quarter counterclockwise and clockwise, 2 and 3 mirror it. Any
// other type adds no filter. Video filters need decoded pictures, so no copy codec is given.
void Conversion::convertParasToRotation(EncodingTask& task, Argv& argv) {
    static constexpr std::array<const char*, 4> kRotationFilters = {"transpose=2", "transpose=1",
                                                                    "hflip", "vflip"};
    argv.push_back("ffmain");
    appendTokens(argv, task.outputOption()->BeforePara);
    append(argv, {"-i", utf8(task.fullName())});
    if (task.rotation_type >= 0 && task.rotation_type <= 3)
        append(argv, {"-vf", kRotationFilters[size_t(task.rotation_type)]});
    argv.push_back(utf8(task.outputName()));
}

// Moves a rate in kbit/s to the nearest step of the ladder: 100 lies 4 above 96 and 12 below 112,
// so it becomes 96. Rates below 33 become 32, those above 383 become 384, and 321 to 383 pass
// unchanged.
int Conversion::snapCompressedAudioRate(int kbps) {
    static constexpr std::array<int, 13> kLadder = {32,  48,  56,  64,  80,  96, 112,
                                                    128, 160, 192, 224, 256, 320};
    if (kbps < 33)
        return 32;
    if (kbps > 383)
        return 384;
    if (kbps > 320)
        return kbps;
    for (size_t i = 1; i < kLadder.size(); ++i) {
        const int below = kLadder[i - 1];
        const int above = kLadder[i];
        // A tie goes up, so 104 becomes 112. A rate already on the ladder is 0 away from above and
        // stays as it is.
        if (kbps > below && kbps <= above)
            return (kbps - below < above - kbps) ? below : above;
    }
    return kbps;
}

// Keeps the input's codecs where possible and scales its bit rates by compressRatio, so 0.5 asks
// for about half the size.
void Conversion::convertParasToCompress(EncodingTask& task, Argv& argv) {
    const MediaInfo& info = *task.mediaInfo();
    const double ratio = task.compressRatio;
    argv.push_back("ffmain");
    appendTokens(argv, task.outputOption()->BeforePara);
    append(argv, {"-i", utf8(task.fullName()), "-allow_sw", "1"});
    const std::string audioCodec = utf8(task.sInAudioCodec());
    if (task.isOnlyCompressForAudio) {
        // Sound on its own is scaled directly in bit/s, without moving to the ladder.
        append(argv, {"-vn", "-acodec", audioCodec, "-b:a", fixed(ratio * info.audio_bitrate, 6)});
    } else {
        const std::string inCodec = utf8(task.sInVideoCodec());
        std::string videoCodec = inCodec;
        // H264 goes to the VideoToolbox encoder. ffmpeg can decode wmv3 but has no encoder for it,
        // so wmv2 takes its place.
        if (equalsIgnoringCase(inCodec.c_str(), "H264"))
            videoCodec = "h264_videotoolbox";
        else if (equalsIgnoringCase(inCodec.c_str(), "wmv3"))
            videoCodec = "wmv2";
        append(argv, {"-vcodec", videoCodec, "-acodec"});
        if (info.audio_bitrate > 0) {
            // The stored rate is in bit/s: 256000 at ratio 0.5 gives 128, which stays on the
            // ladder and is written as 128000.000000.
            const int kbps = snapCompressedAudioRate(int(ratio * info.audio_bitrate / 1000));
            append(argv, {audioCodec, "-b:a", fixed(kbps * 1000.0, 6)});
        } else {
            // Without a known audio rate there is nothing to scale, so the sound is copied.
            argv.push_back("copy");
        }
        // Without a video rate the rate is estimated from size and duration; when the duration
        // is unknown too, the encoder keeps its own default rate.
        double videoRate = info.video_bitrate;
        if (videoRate <= 0 && info.duration > 0) {
            // An unknown audio rate is taken as a tenth of 16-bit PCM: 44100 Hz in stereo gives
            // 141120 bit/s.
            const double audioRate = info.audio_bitrate > 0
                                         ? info.audio_bitrate
                                         : info.audio_samplerate * 16 * info.audio_channels / 10;
            // A file of 50,000,000 bytes lasting 100 seconds averages 4,000,000 bit/s; less 141120
            // for sound, that leaves 3,858,880 for video.
            videoRate = double(info.filesize * 8 / info.duration) - audioRate;
        }
        // The estimate can fall to zero or below when the sound accounts for the whole file; then
        // no rate is passed either.
        if (videoRate > 0)
            append(argv, {"-b:v", fixed(ratio * videoRate, 6)});
    }
    argv.push_back(utf8(task.outputName()));
}

// Returns a definition whatever the load achieved, so getFilterPara checks the name and the
// parameter count before using it.
std::unique_ptr<FilterProfile> Conversion::SubtitleFilter() {
    auto definition = std::make_unique<FilterProfile>();
    const std::string iniPath = utf8(platform::resourcesDir()) + "/filter_profile/subtitles.ini";
    LoadFilterProfile("Subtitle", *definition, iniPath);
    return definition;
}

// Takes over the definition and frees it on return. The file text is built from the second
// parameter's key; a definition that does not match yields its bare filter name.
std::string Conversion::getFilterPara(std::unique_ptr<FilterProfile> definition,
                                      const std::string& subtitlePath) {
    if (!definition)
        return {};
    if (definition->FilterName == kSubtitleFilter && definition->parameters.size() >= 2)
        return EffectChain::subtitleFileText(definition->parameters[1].Key, subtitlePath,
                                             detectSubtitleCharset);
    return definition->FilterName;
}

// The flags are tested in this order, so a task with several set is handled by the first: trim,
// then rotation, then compression.
Argv Conversion::argumentsForTask(EncodingTask& task) {
    Argv argv;
    if (task.isOnlyForTrim)
        convertParasToTrim(task, argv);
    else if (task.isOnlyForRotation)
        convertParasToRotation(task, argv);
    else if (task.isOnlyForCompress)
        convertParasToCompress(task, argv);
    else
        convertParas(task, argv);
    return argv;
}

// The command is logged before the run starts, so it is on record even when the conversion fails.
// The result is that of startConvert.
int Conversion::convertTask(EncodingTask& task, ConvertProgressCallback callback, void* callerObj) {
    Argv argv = argumentsForTask(task);
    if (task.isOnlyForTrim || task.isOnlyForRotation)
        printCommandLine(argv, "  \n\n打印裁剪命令");
    else if (task.isOnlyForCompress)
        printCommandLine(argv, "  \n\n打印压缩命令");
    else
        printCommandLine(argv, "");

    return startConvert(argv, callback, callerObj);
}

// The pointers lead into the strings of argv, so argv must stay alive and unchanged until the call
// returns. It is not const because the C interface takes writable char pointers.
int Conversion::startConvert(Argv& argv, ConvertProgressCallback callback, void* callerObj) {
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (auto& arg : argv)
        pointers.push_back(arg.data());
    // Ends the array as C programs expect of argv; the count passed below leaves it out.
    pointers.push_back(nullptr);
    return FFMpeg_StartConvert(int(argv.size()), pointers.data(), callback, callerObj);
}
