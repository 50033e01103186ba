/* Command-line option helpers of the conversion library, used by the player engine to read its
 * argument vector. Every routine reports a bad argument through its result (a negative AVERROR
 * code) and a log message; none of them ends the process. The option dictionaries below are
 * process-wide and meant for one caller at a time (the player's start and stop). */
#ifndef QK_CMDUTILS_H
#define QK_CMDUTILS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>

/* Options that no option table names, sorted by the library that knows them (opt_default). */
extern AVDictionary* sws_dict;
extern AVDictionary* swr_opts;
extern AVDictionary* format_opts;
extern AVDictionary* codec_opts;

/* What an option stores. */
enum OptionKind {
    OPTION_KIND_NONE = 0,
    OPTION_KIND_FLAG,    /* int, set to 1; takes no argument */
    OPTION_KIND_INT,     /* int */
    OPTION_KIND_INT64,   /* int64_t */
    OPTION_KIND_DOUBLE,  /* double */
    OPTION_KIND_TIME,    /* int64_t microseconds, a duration ("1.5", "00:01:02.5") */
    OPTION_KIND_STRING,  /* char*, an av_strdup'ed copy that replaces the old one */
    OPTION_KIND_HANDLER, /* calls `handler` with the argument */
};

typedef int (*OptionHandler)(void* optctx, const char* opt, const char* arg);

typedef struct OptionDef {
    const char* name; /* without the leading '-' */
    int kind;         /* enum OptionKind */
    void* target;     /* the variable written, for every kind but OPTION_KIND_HANDLER */
    OptionHandler handler;
    const char* help;
    const char* argName; /* NULL for options without an argument */
} OptionDef;

/* Number kinds of parse_number_or_die. */
enum { NUMBER_KIND_INT = 1, NUMBER_KIND_INT64, NUMBER_KIND_FLOAT, NUMBER_KIND_DOUBLE };

void init_opts(void);
void uninit_opts(void);
/* Resets every piece of state these helpers keep (dictionaries included). */
void cmdutil_global_varaibles_init(void);

/* Reads argv[1..argc-1] against `options` (a table ended by an entry with a NULL name); "--"
 * ends option parsing; a word that is no option goes to parse_arg_function. Options that the
 * table does not name are offered to opt_default. Returns 0 or a negative AVERROR code. */
int parse_options(void* optctx, int argc, char** argv, const OptionDef* options,
                  int (*parse_arg_function)(void* optctx, const char* arg));

/* Applies "-loglevel"/"-v" before the other options are read. */
void parse_loglevel(int argc, char** argv, const OptionDef* options);

/* Stores an option that belongs to a library (codec, format, scaler, resampler) in its
 * dictionary. Returns 0, or AVERROR_OPTION_NOT_FOUND when no library knows it. */
int opt_default(void* optctx, const char* opt, const char* arg);

/* Reads a number of `kind` in [min, max] into *value. Returns 0 or AVERROR(EINVAL). */
int parse_number_or_die(const char* context, const char* numstr, int kind, double min, double max,
                        double* value);
/* Reads a time (a duration when is_duration is set) in microseconds. 0 or AVERROR(EINVAL). */
int parse_time_or_die(const char* context, const char* timestr, int is_duration, int64_t* value);

/* Grows *array of elem_size elements from *size to new_size zeroed elements. 0 or
 * AVERROR(ENOMEM); on failure the array is left as it was. */
int grow_array(void** array, int elem_size, int* size, int new_size);

/* The codec options of `opts` that apply to stream `st` decoded (or encoded) by `codec`. */
AVDictionary* filter_codec_opts(AVDictionary* opts, enum AVCodecID codec_id, AVFormatContext* s,
                                AVStream* st, const AVCodec* codec);
/* One dictionary per stream of `s` for avformat_find_stream_info; NULL when s has none. Free
 * with free_stream_info_opts. */
AVDictionary** setup_find_stream_info_opts(AVFormatContext* s, AVDictionary* codec_opts);
void free_stream_info_opts(AVDictionary** opts, unsigned count);

/* Logs the library's text for `err` after the file name, at error level. */
void print_error(const char* filename, int err);

void show_help_options(const OptionDef* options, const char* msg);
void show_help_children(const AVClass* avclass, int flags);

/* Clockwise rotation in degrees [0, 360) that the display matrix asks for; 0 without one. */
double get_rotation(const int32_t* displaymatrix);

#ifdef __cplusplus
}
#endif

#endif /* QK_CMDUTILS_H */
