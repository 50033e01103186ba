#pragma once
// Turns one EncodingTask into the argument vector of the conversion library and runs it. The
// vector has one of four layouts, chosen by the task's tool flags: stream-copy trim, rotation,
// compression, or the general profile-driven conversion. No state: every member is static.
#include "fflib.h"

#include <memory>
#include <string>
#include <vector>

class EncodingTask;
struct ConversionOption;
struct FilterProfile;

class Conversion {
public:
    using Argv = std::vector<std::string>;

    // Builds the task's vector, prints it, runs it through FFMpeg_StartConvert on the calling
    // thread and returns the library's result (0 finished, 1 stopped, -1 failed).
    static int convertTask(EncodingTask& task, ConvertProgressCallback callback, void* callerObj);

    // Runs a finished vector through FFMpeg_StartConvert on the calling thread.
    static int startConvert(Argv& argv, ConvertProgressCallback callback, void* callerObj);

    // The whole vector for the task's layout ("ffmain" first), without running it.
    static Argv argumentsForTask(EncodingTask& task);

    // One layout each, appended to argv (which normally holds nothing yet).
    static void convertParas(EncodingTask& task, Argv& argv);
    static void convertParasToTrim(EncodingTask& task, Argv& argv);
    static void convertParasToRotation(EncodingTask& task, Argv& argv);
    static void convertParasToCompress(EncodingTask& task, Argv& argv);

    // The option-driven arguments of the general layout, including the video filter chain.
    // Presets 1 to 8 store their size into the option record's custom size fields.
    static void ConvertPara(Argv& argv, ConversionOption& option, EncodingTask& task);

    // The subtitle filter definition ("Subtitle" of filter_profile/subtitles.ini).
    static std::unique_ptr<FilterProfile> SubtitleFilter();
    // The subtitle filter text for the file at subtitlePath.
    static std::string getFilterPara(std::unique_ptr<FilterProfile> definition,
                                     const std::string& subtitlePath);

    // Cuts text at runs of spaces; an empty text gives nothing.
    static Argv splitTokens(const std::string& text);
    // The vector as printed: every argument followed by one space, then "  \n".
    static std::string commandLineText(const Argv& argv);
    // The audio bit rate (kbit/s) compression uses for a computed rate of kbps.
    static int snapCompressedAudioRate(int kbps);
};
