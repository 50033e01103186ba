// The option helpers the player engine reads its arguments with: every error is a result.
#include "cmdutils.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/mem.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Each row starts from a value of 7, so the two failing rows, which still expect 7, prove that the
// destination is left alone when the text is refused. Good text is turned into microseconds:
// 00:01:02.5 is 62.5 seconds and so 62500000.
TEST(PlayerOptionsTest, TimesAreReadAsDurations) {
    struct Case {
        const char* text;
        int result;
        int64_t microseconds;
    };
    const Case cases[] = {
        {"1", 0, 1000000},        {"1.5", 0, 1500000},  {"00:01:02.5", 0, 62500000},
        {"-2", 0, -2000000},      {"250ms", 0, 250000}, {"soon", AVERROR(EINVAL), 7},
        {"", AVERROR(EINVAL), 7},
    };
    for (const Case& c : cases) {
        int64_t value = 7;
        // The third argument is 1 in every row, which makes the text a length of time; that is why
        // a bare number such as 1.5 is read as seconds.
        EXPECT_EQ(parse_time_or_die("ss", c.text, 1, &value), c.result) << c.text;
        EXPECT_EQ(value, c.microseconds) << c.text;
    }
}

// The limits 0 and 100 are shared by all rows, so 101 fails by range while 2.5 fails only as an
// int and passes as a double. Refused rows must leave the starting 9 in place.
TEST(PlayerOptionsTest, NumbersAreCheckedForKindAndRange) {
    struct Case {
        const char* text;
        int kind;
        int result;
        double value;
    };
    const Case cases[] = {
        {"3", NUMBER_KIND_INT, 0, 3},
        {"-1", NUMBER_KIND_INT, AVERROR(EINVAL), 9}, // below the minimum of 0
        {"2.5", NUMBER_KIND_INT, AVERROR(EINVAL), 9},
        {"2.5", NUMBER_KIND_DOUBLE, 0, 2.5},
        {"many", NUMBER_KIND_INT, AVERROR(EINVAL), 9},
        {"101", NUMBER_KIND_INT, AVERROR(EINVAL), 9},
    };
    for (const Case& c : cases) {
        double value = 9;
        EXPECT_EQ(parse_number_or_die("loop", c.text, c.kind, 0, 100, &value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(PlayerOptionsTest, RotationIsClockwiseDegrees) {
    // A stream without a display matrix has no rotation, so null is a valid input here and gives
    // 0.
    EXPECT_EQ(get_rotation(nullptr), 0.0);
    // The angle the matrix was made with, in [0, 360); nearly a full turn counts as none.
    const struct {
        // The angle comes back wrapped into one turn: -90 becomes 270, and 450 becomes 90 after a
        // full turn is taken off. 359.5 is close enough to 360 to be read as 0.
        double made;
        double read;
    } cases[] = {{0, 0}, {90, 90}, {-90, 270}, {180, 180}, {45, 45}, {359.5, 0}, {450, 90}};
    for (const auto& c : cases) {
        int32_t matrix[9] = {0};
        av_display_rotation_set(matrix, c.made);
        // The matrix holds fixed-point sines and cosines, so the angle is compared within a small
        // tolerance rather than exactly.
        EXPECT_NEAR(get_rotation(matrix), c.read, 1e-6) << c.made;
    }
}

// The array pointer and its element count are both passed by address, because a successful call
// may move the block and raises the count with it.
TEST(PlayerOptionsTest, GrowArrayZeroesNewElements) {
    void* array = nullptr;
    int size = 0;
    ASSERT_EQ(grow_array(&array, sizeof(int), &size, 4), 0);
    EXPECT_EQ(size, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<int*>(array)[i], 0);
    EXPECT_EQ(grow_array(&array, sizeof(int), &size, 2), 0); // never shrinks
    EXPECT_EQ(size, 4);
    // 2^20 elements of 2^20 bytes would need 2^40 bytes, far more than an int can count. The
    // refusal must leave the old block and the size of 4 in place, since the block is still freed
    // below.
    EXPECT_EQ(grow_array(&array, 1 << 20, &size, 1 << 20), AVERROR(ENOMEM));
    EXPECT_EQ(size, 4);
    av_free(array);
}

// Collects what one parse delivers. The two callbacks reach it through their ctx pointer, while
// count is written straight through the address stored in the option table.
struct Parsed {
    std::vector<std::string> words;
    std::vector<std::string> handled;
    int count = 0;
};

// Joins name and argument into one string so that a test can compare both at once. The argument
// must not be null, which holds for vf because that option takes a value. Returning 0 reports
// success.
int handle(void* ctx, const char* opt, const char* arg) {
    static_cast<Parsed*>(ctx)->handled.push_back(std::string(opt) + "=" + arg);
    return 0;
}

int takeWord(void* ctx, const char* word) {
    static_cast<Parsed*>(ctx)->words.emplace_back(word);
    return 0;
}

// Takes the words by value because argv needs writable, terminated strings that live until the
// parser returns. Callers put an empty string first: it stands in the place of the program name
// and is not parsed.
int parse(std::vector<std::string> args, Parsed& parsed) {
    static int flag = 0;
    // The table is built on each call because the entry for n holds the address of this call's
    // count. The entry with a null name ends the table.
    const OptionDef table[] = {
        {"vf", OPTION_KIND_HANDLER, nullptr, handle, "filters", "graph"},
        {"n", OPTION_KIND_INT, &parsed.count, nullptr, "count", "n"},
        {"x", OPTION_KIND_FLAG, &flag, nullptr, "flag", nullptr},
        {nullptr, OPTION_KIND_NONE, nullptr, nullptr, nullptr, nullptr},
    };
    // These pointers lead into the strings of args, so args must not be resized or changed before
    // the parse is over.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return parse_options(&parsed, int(argv.size()), argv.data(), table, takeWord);
}

TEST(PlayerOptionsTest, ParsesOptionsAndWords) {
    cmdutil_global_varaibles_init();
    Parsed parsed;
    // After the double dash everything is a plain word, which is how -b.mkv gets through without
    // being taken for an option.
    ASSERT_EQ(parse({"", "-vf", "scale=2:2", "-n", "3", "-x", "a.mkv", "--", "-b.mkv"}, parsed), 0);
    EXPECT_EQ(parsed.handled, std::vector<std::string>{"vf=scale=2:2"});
    EXPECT_EQ(parsed.count, 3);
    EXPECT_EQ(parsed.words, (std::vector<std::string>{"a.mkv", "-b.mkv"}));
}

TEST(PlayerOptionsTest, BadArgumentsAreReturnedAsErrors) {
    // The three rows are an option whose value is missing, a value that is no number, and an
    // unknown name. In each, args[1] is the option at fault and labels the failure.
    const std::vector<std::vector<std::string>> cases = {
        {"", "-n"}, {"", "-n", "x"}, {"", "-no-such-option", "1"}};
    for (const auto& args : cases) {
        Parsed parsed;
        EXPECT_LT(parse(args, parsed), 0) << args[1];
    }
}

TEST(PlayerOptionsTest, LibraryOptionsGoToTheirDictionaries) {
    cmdutil_global_varaibles_init();
    // The name alone decides where a setting goes: threads to the codec options, probesize to the
    // format options, and sws_flags to the scaler options, where it is stored as flags without its
    // prefix.
    EXPECT_EQ(opt_default(nullptr, "threads", "2"), 0);
    EXPECT_EQ(opt_default(nullptr, "probesize", "5000000"), 0);
    EXPECT_EQ(opt_default(nullptr, "sws_flags", "bicubic"), 0);
    EXPECT_EQ(opt_default(nullptr, "no_such_option", "1"), AVERROR_OPTION_NOT_FOUND);
    EXPECT_STREQ(av_dict_get(codec_opts, "threads", nullptr, 0)->value, "2");
    EXPECT_STREQ(av_dict_get(format_opts, "probesize", nullptr, 0)->value, "5000000");
    EXPECT_STREQ(av_dict_get(sws_dict, "flags", nullptr, 0)->value, "bicubic");
    // The dictionaries are globals, so they are released here; both pointers must be null
    // afterwards, or a later test would start with these settings.
    uninit_opts();
    EXPECT_EQ(codec_opts, nullptr);
    EXPECT_EQ(format_opts, nullptr);
}

TEST(PlayerOptionsTest, CodecOptionsFollowStreamSpecifiers) {
    AVFormatContext* context = avformat_alloc_context();
    ASSERT_NE(context, nullptr);
    AVStream* video = avformat_new_stream(context, nullptr);
    AVStream* audio = avformat_new_stream(context, nullptr);
    // Streams created without a codec carry no type, so it is filled in by hand; the :v and :a
    // specifiers are matched against it.
    video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    video->codecpar->codec_id = AV_CODEC_ID_H264;
    audio->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    audio->codecpar->codec_id = AV_CODEC_ID_AAC;
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "threads", "3", 0);
    av_dict_set(&opts, "lowres:v", "1", 0);
    av_dict_set(&opts, "request_channel_layout:a", "4", 0);

    // A key without a specifier goes to both streams. A matching specifier is cut off, so lowres:v
    // is found as lowres for the video stream and is absent for the audio stream.
    AVDictionary* forVideo = filter_codec_opts(opts, AV_CODEC_ID_H264, context, video, nullptr);
    AVDictionary* forAudio = filter_codec_opts(opts, AV_CODEC_ID_AAC, context, audio, nullptr);
    EXPECT_NE(av_dict_get(forVideo, "threads", nullptr, 0), nullptr);
    EXPECT_NE(av_dict_get(forVideo, "lowres", nullptr, 0), nullptr);
    EXPECT_EQ(av_dict_get(forVideo, "request_channel_layout", nullptr, 0), nullptr);
    EXPECT_EQ(av_dict_get(forAudio, "lowres", nullptr, 0), nullptr);
    EXPECT_NE(av_dict_get(forAudio, "request_channel_layout", nullptr, 0), nullptr);

    // The result holds one dictionary per stream in stream order, so index 0 is the video stream
    // and index 1 the audio stream.
    AVDictionary** perStream = setup_find_stream_info_opts(context, opts);
    ASSERT_NE(perStream, nullptr);
    EXPECT_NE(av_dict_get(perStream[0], "lowres", nullptr, 0), nullptr);
    EXPECT_EQ(av_dict_get(perStream[1], "lowres", nullptr, 0), nullptr);
    // The stream count is read from the context, so this has to come before the context is freed.
    free_stream_info_opts(perStream, context->nb_streams);
    av_dict_free(&forVideo);
    av_dict_free(&forAudio);
    av_dict_free(&opts);
    avformat_free_context(context);
}

} // namespace
