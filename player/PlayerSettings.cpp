/*
 * Turns a start's words into PlayerOptions through a table of option handlers. The handlers and
 * the input name callback receive the same ParseTarget as an opaque pointer and write into the
 * options behind it. The log level has to be applied first, in its own pass, so that the messages
 * of the main pass already follow it.
 */
#include "PlayerSettings.h"

#include "cmdutils.h"

#include <cstring>

namespace qkplayer {

namespace {

// Where the option handlers write while one argument vector is parsed.
struct ParseTarget {
    // Borrowed from the caller of parsePlayerArguments and used only during that call.
    PlayerOptions* options = nullptr;
    int status = 0;
};

// Each "-vf" adds an entry, so repeated filters are kept in the order given.
int addVideoFilter(void* optctx, const char* /*opt*/, const char* arg) {
    static_cast<ParseTarget*>(optctx)->options->vf.emplace_back(arg);
    return 0;
}

int setStart(void* optctx, const char* opt, const char* arg) {
    return parse_time_or_die(opt, arg, 1, &static_cast<ParseTarget*>(optctx)->options->ss);
}

int setDuration(void* optctx, const char* opt, const char* arg) {
    return parse_time_or_die(opt, arg, 1, &static_cast<ParseTarget*>(optctx)->options->t);
}

// The value goes through a local, so a failed parse leaves the loop count as it was. The int32
// limits make the conversion from double fit.
int setLoop(void* optctx, const char* opt, const char* arg) {
    double value = 0;
    const int ret = parse_number_or_die(opt, arg, NUMBER_KIND_INT, INT32_MIN, INT32_MAX, &value);
    if (ret == 0)
        static_cast<ParseTarget*>(optctx)->options->loop = int(value);
    return ret;
}

// The log level was applied before the other options were read (parse_loglevel).
int acceptLogLevel(void*, const char*, const char*) {
    return 0;
}

// A second input name is an error, not the end of the process.
int takeInputFileName(void* optctx, const char* arg) {
    auto* target = static_cast<ParseTarget*>(optctx);
    if (!target->options->inputFileName.empty()) {
        av_log(nullptr, AV_LOG_FATAL,
               "Argument '%s' provided as input filename, but '%s' was already specified.\n", arg,
               target->options->inputFileName.c_str());
        return AVERROR(EINVAL);
    }
    // "-" becomes "pipe:", a name that playerInputName later leaves unchanged.
    target->options->inputFileName = std::strcmp(arg, "-") == 0 ? "pipe:" : arg;
    return 0;
}

// Both log level names must stay listed although their handler does nothing: the main pass meets
// them again. The entry with the null name ends the table.
const OptionDef gPlayerOptionTable[] = {
    {"ss", OPTION_KIND_HANDLER, nullptr, setStart, "seek to a given position in seconds", "pos"},
    {"t", OPTION_KIND_HANDLER, nullptr, setDuration, "play \"duration\" seconds of audio/video",
     "duration"},
    {"loop", OPTION_KIND_HANDLER, nullptr, setLoop,
     "set number of times the playback shall be "
     "looped",
     "loop count"},
    {"vf", OPTION_KIND_HANDLER, nullptr, addVideoFilter, "set video filters", "filter_graph"},
    {"loglevel", OPTION_KIND_HANDLER, nullptr, acceptLogLevel, "set logging level", "level"},
    {"v", OPTION_KIND_HANDLER, nullptr, acceptLogLevel, "set logging level", "level"},
    {nullptr, OPTION_KIND_NONE, nullptr, nullptr, nullptr, nullptr},
};

} // namespace

// Taken by value because the parser wants writable char pointers: they point into these strings,
// which must neither move nor change until the parse is over.
int parsePlayerArguments(std::vector<std::string> args, PlayerOptions& options) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int argc = int(args.size());
    parse_loglevel(argc, argv.data(), gPlayerOptionTable);
    ParseTarget target{&options, 0};
    const int ret =
        parse_options(&target, argc, argv.data(), gPlayerOptionTable, takeInputFileName);
    if (ret < 0)
        return ret;
    // An empty input word ends here too, since it is stored as an empty name.
    if (options.inputFileName.empty()) {
        av_log(nullptr, AV_LOG_INFO, "Simple media player\n");
        av_log(nullptr, AV_LOG_INFO, "usage: %s [options] input_file\n", "player");
        av_log(nullptr, AV_LOG_INFO, "\n");
        av_log(nullptr, AV_LOG_FATAL, "An input file must be specified\n");
        return -1;
    }
    return 0;
}

} // namespace qkplayer
