#include "ArgumentTranslator.h"

extern "C" {
#include <libavutil/parseutils.h>
}

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace fflib {

namespace {

// ffmpeg options that take no value. Every other option takes one (ffmpeg hands unknown options
// to the codec and format option tables, which always take a value). "-hq" is the merge's own.
constexpr std::array<std::string_view, 36> kFlagOptions = {
    "y",
    "n",
    "an",
    "vn",
    "sn",
    "dn",
    "shortest",
    "re",
    "copyts",
    "start_at_zero",
    "accurate_seek",
    "autorotate",
    "autoscale",
    "bitexact",
    "copyinkf",
    "benchmark",
    "benchmark_all",
    "stats",
    "stdin",
    "hide_banner",
    "ignore_unknown",
    "copy_unknown",
    "recast_media",
    "dump",
    "hex",
    "xerror",
    "debug_ts",
    "psnr",
    "vstats",
    "qphist",
    "force_fps",
    "fix_sub_duration",
    "find_stream_info",
    "auto_conversion_filters",
    "report",
    "hq",
};

constexpr std::array<std::string_view, 6> kCodecOptions = {"c",      "codec",  "vcodec",
                                                           "acodec", "scodec", "dcodec"};

// Encoders of the original platform and the Debian encoders that take their place. The codec
// names vorbis and opus (what a probe reports, and what the compress tool asks for) would pick
// FFmpeg's experimental encoders, which refuse to run; the library encoders stand in.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kEncoderMap = {{
    {"h264_videotoolbox", "libx264"},
    {"hevc_videotoolbox", "libx265"},
    {"prores_videotoolbox", "prores_ks"},
    {"aac_at", "aac"},
    {"alac_at", "alac"},
    {"vorbis", "libvorbis"},
    {"opus", "libopus"},
}};

template <size_t N>
bool contains(const std::array<std::string_view, N>& table, std::string_view s) {
    return std::find(table.begin(), table.end(), s) != table.end();
}

// "-c:v:0" -> "c"
std::string_view baseName(std::string_view option) {
    option.remove_prefix(1);
    return option.substr(0, option.find(':'));
}

bool isOptionWord(const std::string& word) {
    return word.size() > 1 && word[0] == '-';
}

bool isFlag(const std::string& option) {
    const std::string_view name = baseName(option);
    if (contains(kFlagOptions, name))
        return true;
    // Boolean options also come negated: -nostdin, -noautorotate, ...
    return name.size() > 2 && name.substr(0, 2) == "no" && contains(kFlagOptions, name.substr(2));
}

bool isCodecOption(const std::string& option) {
    return contains(kCodecOptions, baseName(option));
}

bool isAudioFilterOption(const std::string& option) {
    return option == "-af" || option == "-filter:a" || option.rfind("-filter:a:", 0) == 0;
}

struct Option {
    std::string name; // with its leading '-'
    bool hasValue = false;
    std::string value;
};

enum class GroupKind { Input, MergeInput, Output, Trailing };

// One file of the command line with the options that precede it, as ffmpeg groups them.
struct Group {
    GroupKind kind = GroupKind::Output;
    std::vector<Option> options;
    std::string inputOption;           // "-i", "-ivs" or "-ias"
    std::string path;                  // as the job gave it
    std::vector<std::string> rendered; // final arguments, when a rule already produced them
};

using Groups = std::vector<Group>;

std::optional<std::string> lastValueOf(const Group& group, std::string_view name) {
    std::optional<std::string> value;
    for (const Option& option : group.options)
        if (option.name == name && option.hasValue)
            value = option.value;
    return value;
}

bool parse(const std::vector<std::string>& jobArgs, Groups& groups, std::string& error) {
    Group current;
    const size_t count = jobArgs.size();
    for (size_t i = 1; i < count; ++i) {
        const std::string& word = jobArgs[i];
        const bool last = i + 1 == count;
        if (word == "-i" || word == "-ivs" || word == "-ias") {
            if (last) {
                error = "The input option " + word + " has no file.";
                return false;
            }
            current.kind = word == "-i" ? GroupKind::Input : GroupKind::MergeInput;
            current.inputOption = word;
            current.path = jobArgs[++i];
            groups.push_back(std::move(current));
            current = Group{};
            continue;
        }
        // The last word is the output, even when it starts with "-", unless it is a flag.
        if (isOptionWord(word) && (!last || isFlag(word))) {
            if (isFlag(word))
                current.options.push_back({word, false, {}});
            else
                current.options.push_back({word, true, jobArgs[++i]});
            continue;
        }
        if (word.empty())
            continue; // a stray empty word (a parameter text with a leading blank)
        current.kind = GroupKind::Output;
        current.path = word;
        groups.push_back(std::move(current));
        current = Group{};
    }
    if (!current.options.empty()) {
        current.kind = GroupKind::Trailing;
        groups.push_back(std::move(current));
    }
    return true;
}

void applyCodecRules(Group& group) {
    auto& options = group.options;
    options.erase(std::remove_if(options.begin(), options.end(),
                                 [](const Option& o) {
                                     return o.name == "-allow_sw" ||
                                            (isCodecOption(o.name) && o.value.empty());
                                 }),
                  options.end());
    for (Option& option : options) {
        if (!isCodecOption(option.name))
            continue;
        for (const auto& [from, to] : kEncoderMap)
            if (option.value == from)
                option.value = std::string(to);
    }
}

bool isWholeNumber(const std::string& text) {
    size_t start = text.size() > 1 && text[0] == '-' ? 1 : 0;
    return start < text.size() && std::all_of(text.begin() + long(start), text.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
}

// "-vol N" (256 = unchanged) becomes a volume filter at the end of the output's audio filters.
bool applyVolumeRule(Group& group, std::string& error) {
    auto& options = group.options;
    auto vol = std::find_if(options.rbegin(), options.rend(),
                            [](const Option& o) { return o.name == "-vol"; });
    if (vol == options.rend())
        return true;
    if (!isWholeNumber(vol->value)) {
        error = "The volume '" + vol->value + "' is not a whole number.";
        return false;
    }
    const std::string volumeFilter = "volume=" + vol->value + "/256";
    auto filter = std::find_if(options.rbegin(), options.rend(),
                               [](const Option& o) { return isAudioFilterOption(o.name); });
    if (filter != options.rend())
        filter->value = filter->value.empty() ? volumeFilter : filter->value + "," + volumeFilter;
    else
        *vol = Option{"-af", true, volumeFilter};
    options.erase(std::remove_if(options.begin(), options.end(),
                                 [](const Option& o) { return o.name == "-vol"; }),
                  options.end());
    return true;
}

bool parseSeconds(const std::string& text, double& seconds) {
    int64_t microseconds = 0;
    if (av_parse_time(&microseconds, text.c_str(), 1) < 0)
        return false;
    seconds = double(microseconds) / 1e6;
    return true;
}

std::vector<std::string> optionWords(const std::vector<Option>& options) {
    std::vector<std::string> words;
    for (const Option& option : options) {
        words.push_back(option.name);
        if (option.hasValue)
            words.push_back(option.value);
    }
    return words;
}

// A project input: the "-ss"/"-t" before it become the rendered time window.
bool translateProjectGroup(Group& group, const ProjectInputRenderer& renderProject,
                           std::string& error) {
    double start = 0.0;
    double duration = -1.0;
    const std::optional<std::string> ss = lastValueOf(group, "-ss");
    const std::optional<std::string> t = lastValueOf(group, "-t");
    if ((ss && !parseSeconds(*ss, start)) || (t && !parseSeconds(*t, duration))) {
        error = "The start or length of the project '" + group.path + "' is not a time.";
        return false;
    }
    auto& options = group.options;
    options.erase(std::remove_if(options.begin(), options.end(),
                                 [](const Option& o) { return o.name == "-ss" || o.name == "-t"; }),
                  options.end());
    ProjectInput rendered;
    if (!renderProject || !renderProject(group.path, start, duration, rendered)) {
        error = rendered.error.empty() ? "The project '" + group.path + "' cannot be converted."
                                       : rendered.error;
        return false;
    }
    group.rendered = optionWords(options);
    group.rendered.insert(group.rendered.end(), rendered.inputArgs.begin(),
                          rendered.inputArgs.end());
    return true;
}

// Place of the screen and camera capture input ("-f avfoundation" with "video:audio" device
// indexes), which becomes x11grab / v4l2 / PulseAudio inputs.
bool translateCaptureInput(Group&, std::string& error) {
    error = "Screen and camera recording is not available in this build.";
    return false;
}

// Place of the merge inputs ("-ivs" "&new &file PATH", "-ias" "&file PATH", "-hq"), which become
// one concat filter graph over the listed files.
bool translateMergeInputs(Groups&, std::string& error) {
    error = "Merging files is not available in this build.";
    return false;
}

bool hasMergeInputs(const Groups& groups) {
    return std::any_of(groups.begin(), groups.end(), [](const Group& g) {
        return g.kind == GroupKind::MergeInput ||
               std::any_of(g.options.begin(), g.options.end(),
                           [](const Option& o) { return o.name == "-hq"; });
    });
}

std::string pathArgument(const Group& group) {
    // A lavfi input is a graph description, not a path.
    if (group.kind == GroupKind::Input && lastValueOf(group, "-f") == "lavfi")
        return group.path;
    return "file:" + group.path;
}

std::vector<std::string> serialize(const Groups& groups) {
    std::vector<std::string> args;
    for (const Group& group : groups) {
        if (!group.rendered.empty()) {
            args.insert(args.end(), group.rendered.begin(), group.rendered.end());
            continue;
        }
        const std::vector<std::string> words = optionWords(group.options);
        args.insert(args.end(), words.begin(), words.end());
        if (group.kind == GroupKind::Input || group.kind == GroupKind::MergeInput)
            args.push_back(group.inputOption);
        if (group.kind != GroupKind::Trailing)
            args.push_back(pathArgument(group));
    }
    return args;
}

} // namespace

TranslatedArguments translateJobArguments(const std::vector<std::string>& jobArgs,
                                          const ProjectInputRenderer& renderProject) {
    TranslatedArguments result;
    Groups groups;
    if (!parse(jobArgs, groups, result.error))
        return result;
    if (hasMergeInputs(groups) && !translateMergeInputs(groups, result.error))
        return result;
    for (Group& group : groups) {
        applyCodecRules(group);
        if (group.kind == GroupKind::Output && !applyVolumeRule(group, result.error))
            return result;
        if (group.kind != GroupKind::Input)
            continue;
        if (lastValueOf(group, "-f") == "avfoundation" &&
            !translateCaptureInput(group, result.error))
            return result;
        if (isProjectPath(group.path) && !translateProjectGroup(group, renderProject, result.error))
            return result;
    }
    result.args = serialize(groups);
    return result;
}

TranslatedArguments translateJobArguments(const std::vector<std::string>& jobArgs) {
    return translateJobArguments(jobArgs, translateProjectInput);
}

} // namespace fflib
