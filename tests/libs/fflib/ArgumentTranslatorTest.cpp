// Job argument vectors as the application builds them, and the ffmpeg arguments they become.
// Expected text: the words joined by single spaces, a word with a blank or an empty word in '...'.
#include "ArgumentTranslator.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Flattens an argument list into one line so that a failed comparison is easy to read. The words
// "-i", "file:/in/a b.mp4" and an empty one give -i 'file:/in/a b.mp4' ''. Quotes inside a word
// are not escaped, so the text is for comparing and not for a shell.
std::string showWords(const Words& words) {
    std::string text;
    for (const std::string& word : words) {
        // An empty word has to be quoted, or it would vanish between two spaces and a lost
        // argument would look the same as an empty one.
        const bool quote = word.empty() || word.find(' ') != std::string::npos;
        // The separator depends on the text so far. An empty first word still works, because its
        // two quotes make the text non-empty before the next word arrives.
        text += (text.empty() ? "" : " ") + (quote ? "'" + word + "'" : word);
    }
    return text;
}

// One job and the ffmpeg arguments it must become. The job starts with the program name, which
// does not appear in `expected`.
struct TranslationCase {
    const char* name;
    Words job;
    const char* expected;
};

// A project renderer that shows what it was given in the arguments it returns.
bool fakeProject(const std::string& path, double start, double duration, fflib::ProjectInput& out) {
    // Any path containing "broken" plays a project that cannot be rendered. The message set here
    // has to reach the translator's result unchanged enough for the refusal test to find it.
    if (path.find("broken") != std::string::npos) {
        out.error = "The project is damaged.";
        return false;
    }
    char window[64] = {};
    // A window of -ss 2.000 and -t 1.500 gives "from=2.000:for=1.500". Without a window the
    // translator passes start 0 and duration -1, so the text reads "from=0.000:for=-1.000", and
    // the negative duration means the whole project.
    std::snprintf(window, sizeof window, "from=%.3f:for=%.3f", start, duration);
    // These words take the place of the project's -i pair and of the window options before it. A
    // -t that follows the input stays, as it limits the output.
    out.inputArgs = {"-f", "lavfi", "-i", std::string("project=") + window};
    return true;
}

// The rows pin down the rewriting rules. Input and output paths gain "file:" so that a leading
// dash or a protocol prefix is not interpreted, except for lavfi graphs. Platform encoders are
// replaced by portable ones, -allow_sw goes with its value, and codec options with empty values
// are dropped as a pair. Volume counts in 256ths, so 512 doubles the level; it joins an existing
// audio filter wherever that option stands, since ffmpeg would not combine two separate filter
// options for one stream.
const TranslationCase kTranslations[] = {
    {"general layout with every option word",
     {"ffmain",
      "-threads",
      "2",
      "-ss",
      "2.000",
      "-t",
      "3.000",
      "-i",
      "/in/clip one.mp4",
      "-allow_sw",
      "1",
      "-preset",
      "fast",
      "-map",
      "0",
      "-map",
      "0:1",
      "-vcodec",
      "h264_videotoolbox",
      "-acodec",
      "aac",
      "-b:v",
      "2000k",
      "-r",
      "25.000",
      "-ar",
      "44100",
      "-ac",
      "2",
      "-vol",
      "512",
      "-b:a",
      "128k",
      "-s",
      "cif",
      "-aspect",
      "1.7777",
      "-vf",
      "crop=in_w-20:in_h-0:10:0,pad=in_w+20:in_h+0:10:0:0x000000",
      "/out/clip one.mp4"},
     "-threads 2 -ss 2.000 -t 3.000 -i 'file:/in/clip one.mp4' -preset fast -map 0 -map 0:1 "
     "-vcodec libx264 -acodec aac -b:v 2000k -r 25.000 -ar 44100 -ac 2 -af volume=512/256 "
     "-b:a 128k -s cif -aspect 1.7777 -vf "
     "crop=in_w-20:in_h-0:10:0,pad=in_w+20:in_h+0:10:0:0x000000 "
     "'file:/out/clip one.mp4'"},
    {"empty codec pairs are dropped, auto-free layout keeps -vn",
     {"ffmain", "-i", "/in/a.mp4", "-allow_sw", "1", "-vcodec", "", "-acodec", "", "-vn",
      "/out/a.m4a"},
     "-i file:/in/a.mp4 -vn file:/out/a.m4a"},
    {"volume joins the audio filters the profile already has",
     {"ffmain", "-i", "/in/a.mp4", "-af", "aresample=async=1", "-acodec", "aac", "-vol", "128",
      "/out/a.mp4"},
     "-i file:/in/a.mp4 -af aresample=async=1,volume=128/256 -acodec aac file:/out/a.mp4"},
    {"volume joins -filter:a too",
     {"ffmain", "-i", "/in/a.wav", "-vol", "0", "-filter:a", "highpass=f=200", "/out/a.mp3"},
     "-i file:/in/a.wav -filter:a highpass=f=200,volume=0/256 file:/out/a.mp3"},
    {"hevc and audio encoders of the original platform",
     {"ffmain", "-i", "/in/a.mov", "-c:v", "hevc_videotoolbox", "-c:a", "aac_at", "/out/a.mp4"},
     "-i file:/in/a.mov -c:v libx265 -c:a aac file:/out/a.mp4"},
    {"probed Vorbis and Opus names get the library encoders",
     {"ffmain", "-i", "/in/a.webm", "-allow_sw", "1", "-vcodec", "vp9", "-acodec", "opus", "-b:a",
      "64000.000000", "/out/a.webm"},
     "-i file:/in/a.webm -vcodec vp9 -acodec libopus -b:a 64000.000000 file:/out/a.webm"},
    {"compress layout, Vorbis audio only",
     {"ffmain", "-i", "/in/a.ogg", "-allow_sw", "1", "-vn", "-acodec", "vorbis", "-b:a",
      "48000.000000", "/out/a.ogg"},
     "-i file:/in/a.ogg -vn -acodec libvorbis -b:a 48000.000000 file:/out/a.ogg"},
    {"trim layout",
     {"ffmain", "-ss", "1.500", "-i", "/in/a.mov", "-t", "2.000", "-vcodec", "copy", "-acodec",
      "copy", "/out/a.mov"},
     "-ss 1.500 -i file:/in/a.mov -t 2.000 -vcodec copy -acodec copy file:/out/a.mov"},
    {"rotation layout",
     {"ffmain", "-i", "/in/a.mp4", "-vf", "transpose=1", "/out/a.mp4"},
     "-i file:/in/a.mp4 -vf transpose=1 file:/out/a.mp4"},
    {"compress layout",
     {"ffmain", "-i", "/in/a.mp4", "-allow_sw", "1", "-vcodec", "h264_videotoolbox", "-acodec",
      "aac", "-b:a", "64000.000000", "-b:v", "450000.000000", "/out/a.mp4"},
     "-i file:/in/a.mp4 -vcodec libx264 -acodec aac -b:a 64000.000000 -b:v 450000.000000 "
     "file:/out/a.mp4"},
    {"compress layout, audio only",
     {"ffmain", "-i", "/in/a.mp3", "-allow_sw", "1", "-vn", "-acodec", "mp3", "-b:a",
      "64000.000000", "/out/a.mp3"},
     "-i file:/in/a.mp3 -vn -acodec mp3 -b:a 64000.000000 file:/out/a.mp3"},
    {"subtitle extraction",
     {"ffmain", "-i", "/in/m.mkv", "-map", "0:2", "-y", "/tmp/subs/1.srt"},
     "-i file:/in/m.mkv -map 0:2 -y file:/tmp/subs/1.srt"},
    {"paths that look like options or protocols stay paths",
     {"ffmain", "-i", "-dash.mp4", "-i", "http://example.com/a.mp4", "-map", "0", "-out.mp4"},
     "-i file:-dash.mp4 -i file:http://example.com/a.mp4 -map 0 file:-out.mp4"},
    {"a parameter text with a leading blank gives a stray empty word",
     {"ffmain", "", "-threads", "2", "-i", "/in/a.mp4", "/out/a.mp4"},
     "-threads 2 -i file:/in/a.mp4 file:/out/a.mp4"},
    {"option values may be empty or look like options",
     {"ffmain", "-i", "/in/a.mp4", "-metadata", "", "-itsoffset", "-1", "/out/a.mp4"},
     "-i file:/in/a.mp4 -metadata '' -itsoffset -1 file:/out/a.mp4"},
    {"flags and negated flags take no value",
     {"ffmain", "-noautorotate", "-re", "-i", "/in/a.mp4", "-an", "-sn", "-shortest", "-y",
      "/out/a.mp4"},
     "-noautorotate -re -i file:/in/a.mp4 -an -sn -shortest -y file:/out/a.mp4"},
    {"a lavfi input is a graph, not a path",
     {"ffmain", "-f", "lavfi", "-i", "testsrc=duration=1", "/out/a.mp4"},
     "-f lavfi -i testsrc=duration=1 file:/out/a.mp4"},
    {"a missing output is left for ffmpeg to refuse",
     {"ffmain", "-i", "/in/a.mp4", "-y"},
     "-i file:/in/a.mp4 -y"},
    {"a project input takes the window before it",
     {"ffmain", "-threads", "2", "-ss", "2.000", "-t", "1.500", "-i", "/p/show.ktpj", "-t", "9",
      "/out/a.mp4"},
     "-threads 2 -f lavfi -i project=from=2.000:for=1.500 -t 9 file:/out/a.mp4"},
    {"a project input without a window renders all of it",
     {"ffmain", "-i", "/in/a.mp4", "-i", "/p/show.ktpj", "/out/a.mp4"},
     "-i file:/in/a.mp4 -f lavfi -i project=from=0.000:for=-1.000 file:/out/a.mp4"},
};

// The case's name, so test names do not carry the bytes of the case.
void PrintTo(const TranslationCase& c, std::ostream* out) {
    *out << c.name;
}

// Each table row runs as its own test, so one wrong translation does not hide the others.
class TranslationTable : public testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationTable, GivesFfmpegArguments) {
    const TranslationCase& c = GetParam();
    const fflib::TranslatedArguments result = fflib::translateJobArguments(c.job, fakeProject);
    // Stopping here shows the translator's own reason; comparing the arguments of a refused job
    // would tell nothing useful.
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(showWords(result.args), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Jobs, TranslationTable, testing::ValuesIn(kTranslations),
                         [](const testing::TestParamInfo<TranslationCase>& info) {
                             // GoogleTest accepts just letters, digits and underscores in test
                             // names, so every other character becomes an underscore: "volume
                             // joins -filter:a too" turns into "volume_joins__filter_a_too". Two
                             // descriptions that differ only in punctuation would collide, and
                             // duplicate names are rejected. The cast to unsigned char is needed
                             // because isalnum is undefined for negative values.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A job that must be refused, with a fragment that its error has to contain. Matching a fragment
// leaves the rest of the wording free to change.
struct RefusalCase {
    Words job;
    const char* errorPart;
};

TEST(ArgumentTranslator, RefusesWhatCannotRunWithAReason) {
    // The rows cover a volume that is not a number, an -i with nothing after it, a project window
    // that cannot be parsed, a renderer that fails, two merging forms and a capture device. Where
    // the user's own value or path is at fault, the expected fragment is that text, so the message
    // has to point at it.
    const RefusalCase cases[] = {
        {{"ffmain", "-i", "/in/a.mp4", "-vol", "loud", "/out/a.mp4"}, "loud"},
        {{"ffmain", "-i"}, "-i"},
        {{"ffmain", "-ss", "soon", "-i", "/p/show.ktpj", "/out/a.mp4"}, "/p/show.ktpj"},
        {{"ffmain", "-i", "/p/broken.ktpj", "/out/a.mp4"}, "The project is damaged."},
        {{"ffmain", "-ivs", "&new &file /in/a.mp4", "-ias", "&file /in/a.mp4", "-y", "/out/a.mp4"},
         "Merging"},
        {{"ffmain", "-i", "/in/a.mp4", "-hq", "/out/a.mp4"}, "Merging"},
        {{"ffmpeg", "-f", "avfoundation", "-i", "1:0", "/out/rec.mp4"}, "recording"},
    };
    for (const RefusalCase& c : cases) {
        const fflib::TranslatedArguments result = fflib::translateJobArguments(c.job, fakeProject);
        // A non-fatal check lets the loop go on to the remaining jobs, and the printed words tell
        // which one was wrongly accepted.
        EXPECT_FALSE(result.ok()) << showWords(c.job);
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos)
            << showWords(c.job) << " -> " << result.error;
    }
}

} // namespace
