// Option helpers for the player engine's argument vector (declared in cmdutils.h). Every error is
// logged and returned; nothing here ends the process.
#include "cmdutils.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/display.h>
#include <libavutil/error.h>
#include <libavutil/eval.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/parseutils.h>
}

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// These dictionaries outlive a single call. Null is a valid empty dictionary, and av_dict_set
// allocates one on first use. Keys in codec_opts and format_opts keep their stream specifier, such
// as "b:v", which filter_codec_opts resolves for each stream.
AVDictionary* sws_dict = nullptr;
AVDictionary* swr_opts = nullptr;
AVDictionary* format_opts = nullptr;
AVDictionary* codec_opts = nullptr;

namespace {

// The whole name is compared, specifier included, so "x:v" does not match a table entry "x" and
// goes on to opt_default. The table must end with an entry whose name is null.
const OptionDef* findOption(const OptionDef* options, const char* name) {
    for (const OptionDef* o = options; o && o->name; ++o)
        if (std::strcmp(o->name, name) == 0)
            return o;
    return nullptr;
}

// A handler consumes the next word only when its entry has an argName; without one it is called
// with a null arg.
bool takesArgument(const OptionDef& o) {
    return o.kind != OPTION_KIND_FLAG && !(o.kind == OPTION_KIND_HANDLER && !o.argName);
}

// Writes one option's value into its target; 0 or a negative AVERROR code.
int applyOption(void* optctx, const OptionDef& o, const char* opt, const char* arg) {
    double number = 0.0;
    int ret = 0;
    switch (o.kind) {
    case OPTION_KIND_FLAG:
        *static_cast<int*>(o.target) = 1;
        return 0;
    case OPTION_KIND_INT:
        // The bounds are those of a 32-bit target, so "3000000000" is refused and the target keeps
        // its old value.
        ret = parse_number_or_die(opt, arg, NUMBER_KIND_INT, INT32_MIN, INT32_MAX, &number);
        if (ret == 0)
            *static_cast<int*>(o.target) = int(number);
        return ret;
    case OPTION_KIND_INT64:
        ret = parse_number_or_die(opt, arg, NUMBER_KIND_INT64, double(INT64_MIN), double(INT64_MAX),
                                  &number);
        if (ret == 0)
            *static_cast<int64_t*>(o.target) = int64_t(number);
        return ret;
    case OPTION_KIND_DOUBLE:
        ret = parse_number_or_die(opt, arg, NUMBER_KIND_DOUBLE, -INFINITY, INFINITY, &number);
        if (ret == 0)
            *static_cast<double*>(o.target) = number;
        return ret;
    case OPTION_KIND_TIME:
        // The 1 asks for a duration: "00:01:30" is stored as 90000000 microseconds.
        return parse_time_or_die(opt, arg, 1, static_cast<int64_t*>(o.target));
    case OPTION_KIND_STRING: {
        // Copying before freeing leaves the old string in place when the allocation fails. The
        // target must hold null or a string from libavutil's allocator, because av_free releases
        // it.
        char* copy = av_strdup(arg);
        if (!copy)
            return AVERROR(ENOMEM);
        char** target = static_cast<char**>(o.target);
        av_free(*target);
        *target = copy;
        return 0;
    }
    case OPTION_KIND_HANDLER:
        return o.handler ? o.handler(optctx, opt, arg) : AVERROR(EINVAL);
    default:
        return AVERROR(EINVAL);
    }
}

// The option name without a stream specifier ("b:v" -> "b").
std::string baseName(const char* opt) {
    // The first colon decides, so "b:v:0" also gives "b".
    const char* colon = std::strchr(opt, ':');
    return colon ? std::string(opt, size_t(colon - opt)) : std::string(opt);
}

// AV_OPT_SEARCH_FAKE_OBJ searches a class without any allocated context; it expects a pointer to
// an AVClass pointer, hence the local `target`. AV_OPT_SEARCH_CHILDREN extends the search to the
// private options of single codecs or formats.
const AVOption* findLibraryOption(const AVClass* cls, const char* name) {
    const AVClass* target = cls;
    return av_opt_find(&target, name, nullptr, 0, AV_OPT_SEARCH_CHILDREN | AV_OPT_SEARCH_FAKE_OBJ);
}

} // namespace

extern "C" {

void init_opts(void) {}

// av_dict_free also sets each pointer to null, so a second call does nothing and the next
// av_dict_set starts a fresh dictionary.
void uninit_opts(void) {
    av_dict_free(&swr_opts);
    av_dict_free(&sws_dict);
    av_dict_free(&format_opts);
    av_dict_free(&codec_opts);
}

// Call this before parse_options, never after: it drops whatever opt_default has stored.
void cmdutil_global_varaibles_init(void) {
    uninit_opts();
}

// Writes `value` only on success. av_strtod also reads unit suffixes, so "2k" gives 2000, while
// text left after the number is an error. For the integer kinds "1.5" fails, because the cast
// gives 1 and 1.0 differs from 1.5.
int parse_number_or_die(const char* context, const char* numstr, int kind, double min, double max,
                        double* value) {
    char* tail = nullptr;
    const char* problem = nullptr;
    if (!numstr || !*numstr) {
        problem = "Expected number for %s but found: %s\n";
    } else {
        errno = 0;
        // NaN compares false with both bounds, so it needs its own test, and that has to come
        // before the integer cast.
        const double d = av_strtod(numstr, &tail);
        if (*tail)
            problem = "Expected number for %s but found: %s\n";
        else if (d < min || d > max || std::isnan(d))
            problem = "The value for %s was %s which is not within the allowed range\n";
        else if ((kind == NUMBER_KIND_INT64 || kind == NUMBER_KIND_INT) && double(int64_t(d)) != d)
            problem = "Expected int for %s but found %s\n";
        else {
            *value = d;
            return 0;
        }
    }
    // The format is chosen above, so each message must take exactly two strings: the context, then
    // the text.
    av_log(nullptr, AV_LOG_ERROR, problem, context ? context : "", numstr ? numstr : "");
    return AVERROR(EINVAL);
}

int parse_time_or_die(const char* context, const char* timestr, int is_duration, int64_t* value) {
    int64_t us = 0;
    if (!timestr || av_parse_time(&us, timestr, is_duration) < 0) {
        av_log(nullptr, AV_LOG_ERROR, "%s: \"%s\" is not a %s\n", context ? context : "",
               timestr ? timestr : "", is_duration ? "duration" : "time");
        return AVERROR(EINVAL);
    }
    *value = us;
    return 0;
}

// Only ever grows; a smaller or equal new_size succeeds without touching the array.
int grow_array(void** array, int elem_size, int* size, int new_size) {
    if (new_size <= *size)
        return 0;
    // Dividing instead of multiplying keeps the check itself from overflowing.
    if (elem_size <= 0 || new_size >= INT32_MAX / elem_size)
        return AVERROR(ENOMEM);
    // A failed av_realloc leaves the old block valid, so *array and *size are updated only after
    // success.
    void* grown = av_realloc(*array, size_t(new_size) * size_t(elem_size));
    if (!grown)
        return AVERROR(ENOMEM);
    // Clears just the added elements: growing from 2 to 5 elements of 8 bytes zeroes bytes 16 to
    // 39.
    std::memset(static_cast<uint8_t*>(grown) + size_t(*size) * size_t(elem_size), 0,
                size_t(new_size - *size) * size_t(elem_size));
    *array = grown;
    *size = new_size;
    return 0;
}

// Looks the option up by its base name but stores it under the full `opt`, so the specifier
// survives for filter_codec_opts. Codec options are tried first; a name known to both libraries
// lands in codec_opts alone.
int opt_default(void* /*optctx*/, const char* opt, const char* arg) {
    const std::string name = baseName(opt);
    if (name == "sws_flags")
        return av_dict_set(&sws_dict, "flags", arg, 0);
    if (findLibraryOption(avcodec_get_class(), name.c_str()))
        return av_dict_set(&codec_opts, opt, arg, 0);
    if (findLibraryOption(avformat_get_class(), name.c_str()))
        return av_dict_set(&format_opts, opt, arg, 0);
    av_log(nullptr, AV_LOG_ERROR, "Unrecognized option '%s'\n", opt);
    return AVERROR_OPTION_NOT_FOUND;
}

// Walks the words after argv[0] and stops at the first error; options applied before it stay
// applied.
int parse_options(void* optctx, int argc, char** argv, const OptionDef* options,
                  int (*parse_arg_function)(void* optctx, const char* arg)) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (!word)
            continue;
        // A lone "-" counts as a plain word, as does everything after "--".
        if (optionsEnded || word[0] != '-' || word[1] == '\0') {
            const int ret = parse_arg_function ? parse_arg_function(optctx, word) : 0;
            if (ret < 0)
                return ret;
            continue;
        }
        if (std::strcmp(word, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        const char* opt = word + 1;
        const OptionDef* def = findOption(options, opt);
        // An option missing from the table is assumed to take a value, since opt_default needs one
        // to store.
        const bool needsArg = def ? takesArgument(*def) : true;
        const char* arg = nullptr;
        if (needsArg) {
            if (i + 1 >= argc || !argv[i + 1]) {
                av_log(nullptr, AV_LOG_ERROR, "Missing argument for option '%s'\n", opt);
                return AVERROR(EINVAL);
            }
            // The next word is taken whatever it looks like, so a value such as "-5" is not
            // mistaken for an option.
            arg = argv[++i];
        }
        const int ret = def ? applyOption(optctx, *def, opt, arg) : opt_default(optctx, opt, arg);
        if (ret < 0) {
            av_log(nullptr, AV_LOG_ERROR, "Failed to set value '%s' for option '%s'\n",
                   arg ? arg : "", opt);
            return ret;
        }
    }
    return 0;
}

// Scans argv independently of parse_options, so the level can be set before other options are
// handled. With several matches the last one wins.
void parse_loglevel(int argc, char** argv, const OptionDef* /*options*/) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (!argv[i] || !argv[i + 1])
            continue;
        if (std::strcmp(argv[i], "-loglevel") == 0 || std::strcmp(argv[i], "-v") == 0) {
            // Accept the names the libraries use, and plain numbers.
            static const struct {
                const char* name;
                int level;
            } levels[] = {
                {"quiet", AV_LOG_QUIET},     {"panic", AV_LOG_PANIC},     {"fatal", AV_LOG_FATAL},
                {"error", AV_LOG_ERROR},     {"warning", AV_LOG_WARNING}, {"info", AV_LOG_INFO},
                {"verbose", AV_LOG_VERBOSE}, {"debug", AV_LOG_DEBUG},     {"trace", AV_LOG_TRACE}};
            for (const auto& l : levels)
                if (std::strcmp(argv[i + 1], l.name) == 0)
                    av_log_set_level(l.level);
            // The number counts only if it spans the whole word. For a name strtol consumes
            // nothing, so the level set from the table stands.
            char* tail = nullptr;
            const long number = std::strtol(argv[i + 1], &tail, 10);
            if (tail != argv[i + 1] && *tail == '\0')
                av_log_set_level(int(number));
        }
    }
}

// Builds a new dictionary with the entries of `opts` that suit this stream, keyed without
// specifiers; the caller frees it. If "b" and "b:v" both apply, the one met later replaces the
// other.
AVDictionary* filter_codec_opts(AVDictionary* opts, enum AVCodecID codec_id, AVFormatContext* s,
                                AVStream* st, const AVCodec* codec) {
    AVDictionary* result = nullptr;
    // Options are looked up as encoder options for an output context and as decoder options
    // otherwise.
    const int flags = s && s->oformat ? AV_OPT_FLAG_ENCODING_PARAM : AV_OPT_FLAG_DECODING_PARAM;
    if (!codec)
        codec = s && s->oformat ? avcodec_find_encoder(codec_id) : avcodec_find_decoder(codec_id);
    int typeFlag = 0;
    // Stays 0 for other stream types, so no option name can match it below.
    char typeLetter = 0;
    switch (st->codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        typeFlag = AV_OPT_FLAG_VIDEO_PARAM;
        typeLetter = 'v';
        break;
    case AVMEDIA_TYPE_AUDIO:
        typeFlag = AV_OPT_FLAG_AUDIO_PARAM;
        typeLetter = 'a';
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        typeFlag = AV_OPT_FLAG_SUBTITLE_PARAM;
        typeLetter = 's';
        break;
    default:
        break;
    }
    const AVClass* codecClass = avcodec_get_class();
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(opts, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        const std::string name = baseName(entry->key);
        const char* colon = std::strchr(entry->key, ':');
        if (colon) {
            // Zero means the specifier names another stream: "b:v" is skipped for an audio stream.
            // A negative result is logged and that entry skipped, while the rest are still
            // processed.
            const int match = avformat_match_stream_specifier(s, st, colon + 1);
            if (match < 0)
                av_log(s, AV_LOG_ERROR, "Invalid stream specifier: %s.\n", colon + 1);
            if (match <= 0)
                continue;
        }
        const AVClass* cls = codecClass;
        const bool generic = av_opt_find(&cls, name.c_str(), nullptr, flags | typeFlag,
                                         AV_OPT_SEARCH_FAKE_OBJ) != nullptr;
        // The codec may still be null when none is found for the id; then only generic options can
        // match.
        const AVClass* priv = codec ? codec->priv_class : nullptr;
        const bool specific =
            priv && av_opt_find(&priv, name.c_str(), nullptr, flags, AV_OPT_SEARCH_FAKE_OBJ);
        if (generic || specific) {
            av_dict_set(&result, name.c_str(), entry->value, 0);
        } else if (name.size() > 1 && name[0] == typeLetter) {
            // "vb" style: a type letter in front of a generic option.
            cls = codecClass;
            if (av_opt_find(&cls, name.c_str() + 1, nullptr, flags, AV_OPT_SEARCH_FAKE_OBJ))
                av_dict_set(&result, name.c_str() + 1, entry->value, 0);
        }
    }
    return result;
}

// Returns one dictionary per stream, in stream order, as avformat_find_stream_info expects. Null
// means either no streams or no memory.
AVDictionary** setup_find_stream_info_opts(AVFormatContext* s, AVDictionary* opts) {
    if (!s || s->nb_streams == 0)
        return nullptr;
    auto* result = static_cast<AVDictionary**>(av_calloc(s->nb_streams, sizeof(AVDictionary*)));
    if (!result)
        return nullptr;
    for (unsigned i = 0; i < s->nb_streams; ++i)
        result[i] =
            filter_codec_opts(opts, s->streams[i]->codecpar->codec_id, s, s->streams[i], nullptr);
    return result;
}

// `count` must be the number of streams when the array was made. avformat_find_stream_info can add
// streams, so save the number before calling it.
void free_stream_info_opts(AVDictionary** opts, unsigned count) {
    if (!opts)
        return;
    for (unsigned i = 0; i < count; ++i)
        av_dict_free(&opts[i]);
    av_free(opts);
}

void print_error(const char* filename, int err) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(err, text, sizeof text);
    av_log(nullptr, AV_LOG_ERROR, "%s: %s\n", filename ? filename : "", text);
}

void show_help_options(const OptionDef* options, const char* msg) {
    if (msg && *msg)
        av_log(nullptr, AV_LOG_INFO, "%s\n", msg);
    for (const OptionDef* o = options; o && o->name; ++o) {
        std::string left = std::string("-") + o->name;
        if (o->argName)
            left += std::string(" ") + o->argName;
        av_log(nullptr, AV_LOG_INFO, "%-18s  %s\n", left.c_str(), o->help ? o->help : "");
    }
    av_log(nullptr, AV_LOG_INFO, "\n");
}

// Prints the options of a class and then, by recursion, those of its child classes; `flags`
// selects which options are shown.
void show_help_children(const AVClass* avclass, int flags) {
    if (!avclass)
        return;
    if (avclass->option) {
        av_opt_show2(&avclass, nullptr, flags, 0);
        av_log(nullptr, AV_LOG_INFO, "\n");
    }
    void* iter = nullptr;
    const AVClass* child = nullptr;
    while ((child = av_opt_child_class_iterate(avclass, &iter)))
        show_help_children(child, flags);
}

// Returns clockwise degrees from 0 to 359.1. A missing matrix, or one that yields no angle, counts
// as unrotated.
double get_rotation(const int32_t* displaymatrix) {
    if (!displaymatrix)
        return 0.0;
    // av_display_rotation_get gives the counter-clockwise angle; callers want clockwise.
    const double counterClockwise = av_display_rotation_get(displaymatrix);
    if (std::isnan(counterClockwise))
        return 0.0;
    // fmod keeps the sign of its input: 90 counter-clockwise becomes -90, then 270.
    double theta = std::fmod(-counterClockwise, 360.0);
    if (theta < 0)
        theta += 360.0;
    // Angles just short of a full turn are treated as none: 359.5 becomes -0.5, which the return
    // turns into 0.
    if (theta > 359.1)
        theta -= 360.0;
    return theta < 0 ? 0.0 : theta;
}

} // extern "C"
