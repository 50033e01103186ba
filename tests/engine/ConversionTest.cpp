/*
 * Checks the argument lists that tasks are turned into, by comparing whole command lines as text.
 * The table tests start from a task filled by prepare(), apply the row's edit, pass it to
 * argumentsForTask and compare the joined result, so a changed order or number format fails as
 * well as a wrong value. One table covers the general layout and the other the trim, rotate and
 * compress layouts, which the task's isOnlyFor... flags select. A real conversion then confirms
 * the picture size that the padded command produces. The last tests cover the helpers for audio
 * rates, token splitting and printing.
 */
#include "Conversion.h"

#include "ConversionOption.h"
#include "EncodingTask.h"
#include "Fixtures.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using Argv = Conversion::Argv;

// An empty argument is shown as '' because it would otherwise vanish between two spaces, and a
// list with a stray empty entry would compare equal to a correct one by eye.
std::string joined(const Argv& argv) {
    std::string text;
    for (const auto& arg : argv)
        text += (text.empty() ? "" : " ") + (arg.empty() ? std::string("''") : arg);
    return text;
}

// A task as task creation leaves it for a 1920x1080 H.264 + AAC source.
void prepare(EncodingTask& task) {
    task.setFullName("/in/clip.mp4");
    task.setOutputName("/out/clip.mkv");
    task.setHasAudioTrack(true);
    task.setSInVideoCodec("h264");
    task.setSInAudioCodec("aac");
    // The braces zero all fields, so switches such as bDisableVideo and bVideoEnablePad start off
    // and a row sets only what differs from the default line.
    ConversionOption option{};
    std::strcpy(option.cVideoCodec, "libx264");
    std::strcpy(option.cAudioCodec, "aac");
    // This rate is in kilobits, 2000 becoming "-b:v 2000k", while the MediaInfo rates below are in
    // bits per second.
    option.nVideoDefaultBitRate = 2000;
    option.nSourceWidth = 1920;
    option.nSourceHeight = 1080;
    option.nAspect = 4; // none
    task.setOutputOption(&option);
    MediaInfo info{};
    info.audio_bitrate = 128000;
    info.video_bitrate = 4000000;
    info.duration = 10;
    // 5000000 bytes over 10 seconds is 4000000 bits per second, the same as the video rate above;
    // a compress row relies on these two numbers when it clears the stored rate.
    info.filesize = 5000000;
    task.setMediaInfo(&info);
}

// One table row: edit changes a freshly prepared task, expected is the full joined command, and
// name is printed when the comparison fails.
struct Case {
    const char* name;
    std::function<void(EncodingTask&)> edit;
    const char* expected;
};

TEST(Conversion, GeneralLayoutTable) {
    const Case cases[] = {
        {"defaults", [](EncodingTask&) {},
         "ffmain -i /in/clip.mp4 -allow_sw 1 -vcodec libx264 -acodec aac -b:v 2000k /out/clip.mkv"},
        {"end point only: length from the start record's time",
         [](EncodingTask& t) {
             // Clearing automatic makes the point count. The start stays automatic, so no -ss is
             // written, and the length is 12.5 - 0 = 12.500.
             t.endTime()->automatic = 0;
             t.endTime()->time = 12.5;
         },
         "ffmain -t 12.500 -i /in/clip.mp4 -allow_sw 1 -vcodec libx264 -acodec aac -b:v 2000k "
         "/out/clip.mkv"},
        {"both points",
         [](EncodingTask& t) {
             t.startTime()->automatic = 0;
             t.startTime()->time = 2;
             t.endTime()->automatic = 0;
             // -t takes a length and not an end position: 5.25 - 2 = 3.250. In this layout both
             // options stand before -i and so apply to the input.
             t.endTime()->time = 5.25;
         },
         "ffmain -ss 2.000 -t 3.250 -i /in/clip.mp4 -allow_sw 1 -vcodec libx264 -acodec aac "
         "-b:v 2000k /out/clip.mkv"},
        {"AUTO map and auto codecs",
         [](EncodingTask& t) {
             // AUTO as a map writes no -map, and an auto codec, in either spelling used here,
             // writes no -vcodec or -acodec, which leaves the choice to the converter.
             std::strcpy(t.outputOption()->cMapAll, "AUTO");
             std::strcpy(t.outputOption()->cVideoCodec, "auto");
             std::strcpy(t.outputOption()->cAudioCodec, "Auto");
         },
         "ffmain -i /in/clip.mp4 -allow_sw 1 -b:v 2000k /out/clip.mkv"},
        {"maps, before and after options",
         [](EncodingTask& t) {
             std::strcpy(t.outputOption()->cMapAll, "0:v:0");
             std::strcpy(t.outputOption()->cAudioMap, "0:a:1");
             // The surplus blanks must disappear, since a blank token would reach the converter as
             // an argument of its own. BeforePara lands before -i, while Para lands before the
             // maps and codecs.
             std::strcpy(t.outputOption()->BeforePara, "  -threads  2 ");
             std::strcpy(t.outputOption()->Para, "-movflags +faststart");
         },
         "ffmain -threads 2 -i /in/clip.mp4 -allow_sw 1 -movflags +faststart -map 0:v:0 -map 0:a:1 "
         "-vcodec libx264 -acodec aac -b:v 2000k /out/clip.mkv"},
        {"audio options",
         [](EncodingTask& t) {
             auto& o = *t.outputOption();
             // Disabling video adds -vn and drops the -b:v rate, but -vcodec stays in the line.
             // The volume is passed on as the bare number, whereas the audio rate gets a k.
             o.bDisableVideo = 1;
             o.bAudioCustomSampleRate = 1;
             o.nAudioCustomSampleRate = 48000;
             o.nAudioChannel = 1;
             o.bAudioCustomVolume = 1;
             o.nAudioVolume = 512;
             o.bAudioCustomBitRate = 1;
             o.nAudioCustomBitRate = 192;
         },
         "ffmain -i /in/clip.mp4 -allow_sw 1 -vcodec libx264 -acodec aac -vn -ar 48000 -ac 1 "
         "-vol 512 -b:a 192k /out/clip.mkv"},
        {"custom rates",
         [](EncodingTask& t) {
             auto& o = *t.outputOption();
             o.bVideoCustomBitRate = 1;
             // The custom rate replaces the default of 2000, so a single -b:v appears. The frame
             // rate is a float printed with three decimals, hence 29.970.
             o.nVideoCustomBitRate = 800;
             o.bVideoCustomFrameRate = 1;
             o.nVideoCustomFrameRate = 29.97f;
             o.bDisableAudio = 1;
         },
         "ffmain -i /in/clip.mp4 -allow_sw 1 -vcodec libx264 -acodec aac -b:v 800k -r 29.970 -an "
         "/out/clip.mkv"},
        {"resize option 3 without pad",
         [](EncodingTask& t) { t.outputOption()->nVideoRiszeOption = 3; },
         "ffmain -i /in/clip.mp4 -allow_sw 1 -vcodec libx264 -acodec aac -b:v 2000k -s cif "
         "/out/clip.mkv"},
        // With pad the picture is scaled inside the pad, so the output keeps the preset size.
        {"resize option 3 with pad",
         [](EncodingTask& t) {
             auto& o = *t.outputOption();
             o.nVideoRiszeOption = 3;
             o.bVideoEnablePad = 1;
             // The scaled picture is 352 - 10 - 10 = 332 wide and keeps its height of 288. The pad
             // then adds the 20 columns back and places the picture at x 10, y 0.
             o.nVideoPadLeft = 10;
             o.nVideoPadRight = 10;
         },
         "ffmain -i /in/clip.mp4 -allow_sw 1 -vcodec libx264 -acodec aac -b:v 2000k -s 352x288 "
         "-vf scale=332:288,pad=in_w+20:in_h+0:10:0:0x000000 /out/clip.mkv"},
        {"custom size and crop",
         [](EncodingTask& t) {
             auto& o = *t.outputOption();
             // Option 9 takes the size from the two custom fields. The crop removes 4 + 6 = 10
             // columns and 2 + 8 = 10 rows and starts at 4:2, the left and top margins; the -s
             // size is not reduced by it.
             o.nVideoRiszeOption = 9;
             o.nVideoCustomSizeX = 1000;
             o.nVideoCustomSizeY = 562;
             o.bVideoEnableCrop = 1;
             o.nVideoCropLeft = 4;
             o.nVideoCropRight = 6;
             o.nVideoCropTop = 2;
             o.nVideoCropBottom = 8;
         },
         "ffmain -i /in/clip.mp4 -allow_sw 1 -vcodec libx264 -acodec aac -b:v 2000k -s 1000x562 "
         "-vf crop=in_w-10:in_h-10:4:2 /out/clip.mkv"},
        {"aspect from the source size", [](EncodingTask& t) { t.outputOption()->nAspect = 0; },
         "ffmain -i /in/clip.mp4 -allow_sw 1 -vcodec libx264 -acodec aac -b:v 2000k -aspect 1.7777 "
         "/out/clip.mkv"},
        {"aspect names and the source ratio",
         [](EncodingTask& t) {
             t.outputOption()->nAspect = 3;
             // The ratio is written with four decimals, 4 / 3 giving 1.3333. In the row above,
             // 1920 / 1080 = 1.77777... appears as 1.7777, so the digits are cut and not rounded.
             t.setDbInVideoAspectRatio(4.0 / 3);
         },
         "ffmain -i /in/clip.mp4 -allow_sw 1 -vcodec libx264 -acodec aac -b:v 2000k -aspect 1.3333 "
         "/out/clip.mkv"},
        // The subtitle path is escaped; a file whose character set is unknown (here: none at
        // all) gets no charenc.
        {"effects, subtitle and crop in that order",
         [](EncodingTask& t) {
             // The filters run from left to right, so the subtitle is drawn on the full picture
             // before the crop takes its 2 columns. The comma in the path needs its backslash
             // because a bare comma separates filters.
             t.setFiltersParameter("hue=s=0");
             auto& o = *t.outputOption();
             std::strcpy(o.cSubtitlePath, "/s/a,b.srt");
             o.bVideoEnableCrop = 1;
             o.nVideoCropLeft = 2;
         },
         "ffmain -i /in/clip.mp4 -allow_sw 1 -vcodec libx264 -acodec aac -b:v 2000k "
         "-vf hue=s=0,subtitles=filename=\\'/s/a\\,b.srt\\',crop=in_w-2:in_h-0:2:0 "
         "/out/clip.mkv"},
        {"effects and pad colour",
         [](EncodingTask& t) {
             t.setFiltersParameter("hue=s=0");
             auto& o = *t.outputOption();
             o.bVideoEnablePad = 1;
             // No preset size is chosen, so the pad has no scale step before it and the output
             // grows by 4 rows, with the picture starting at y 4.
             o.nVideoPadTop = 4;
             o.nVideoPadColor = 0x10ff80;
         },
         "ffmain -i /in/clip.mp4 -allow_sw 1 -vcodec libx264 -acodec aac -b:v 2000k "
         "-vf hue=s=0,pad=in_w+0:in_h+4:0:4:0x10ff80 /out/clip.mkv"},
    };
    for (const auto& c : cases) {
        // A new task for each row matters because building the arguments can write into the option
        // record, as PresetSizeIsStoredInTheRecord shows; a shared task would carry one row's
        // values into the next.
        EncodingTask task;
        prepare(task);
        c.edit(task);
        EXPECT_EQ(joined(Conversion::argumentsForTask(task)), c.expected) << c.name;
    }
}

// Progress callback for convertTask. The parameters are unnamed because the test looks only at the
// finished file.
int ignoreProgress(int, int, int, const char*, void*, double) {
    return 0;
}

// "-s" applies after "-vf": the chain itself must give the preset size, pad included.
TEST(Conversion, PaddedPresetOutputHasThePresetSize) {
    fixtures::TempHome home;
    EncodingTask task;
    prepare(task);
    // Replaces the path from prepare(), which names no real file, with a clip that can be decoded.
    task.setFullName(QString::fromStdString(fixtures::videoWithAudio(0.4)));
    const std::string output = home.path() + "/padded.mp4";
    task.setOutputName(QString::fromStdString(output));
    auto& o = *task.outputOption();
    std::strcpy(o.Para, "-preset ultrafast");
    o.nVideoRiszeOption = 3;
    o.bVideoEnablePad = 1;
    o.nVideoPadLeft = 10;
    o.nVideoPadRight = 10;
    // The picture has to shrink to 352 - 20 = 332 by 288 - 8 = 280 before the pad brings it back
    // to 352x288.
    o.nVideoPadTop = 8;
    // ASSERT stops the test here on failure, since probing an output that was not written would
    // only add a second, misleading error.
    ASSERT_EQ(Conversion::convertTask(task, &ignoreProgress, nullptr), 0);
    EXPECT_EQ(fixtures::probeValue(output, "v:0", "stream=width,height"), "352\n288");
}

TEST(Conversion, PresetSizeIsStoredInTheRecord) {
    EncodingTask task;
    prepare(task);
    task.outputOption()->nVideoRiszeOption = 3;
    // The returned arguments are dropped on purpose: the test is about the side effect on the
    // option record, where the size behind preset 3 is stored.
    Conversion::argumentsForTask(task);
    EXPECT_EQ(task.outputOption()->nVideoCustomSizeX, 352);
    EXPECT_EQ(task.outputOption()->nVideoCustomSizeY, 288);
}

TEST(Conversion, ToolLayouts) {
    const Case cases[] = {
        {"trim",
         [](EncodingTask& t) {
             // The trim layout copies both streams, so the codecs and rates from prepare() do not
             // appear. Here -t follows -i and counts from the -ss position: 4 - 1.5 = 2.500.
             t.isOnlyForTrim = true;
             t.startTime()->automatic = 0;
             t.startTime()->time = 1.5;
             t.endTime()->automatic = 0;
             t.endTime()->time = 4;
         },
         "ffmain -ss 1.500 -i /in/clip.mp4 -t 2.500 -vcodec copy -acodec copy /out/clip.mkv"},
        {"trim audio",
         [](EncodingTask& t) {
             t.isOnlyForTrim = true;
             // The audio variant needs isOnlyForTrim as well. Both points stay automatic, so
             // neither -ss nor -t is written.
             t.isOnlyTrimForAudio = true;
         },
         "ffmain -i /in/clip.mp4 -vn -acodec copy /out/clip.mkv"},
        {"rotate left",
         [](EncodingTask& t) {
             t.isOnlyForRotation = true;
             // transpose=2 is ffmpeg's quarter turn counterclockwise.
             t.rotation_type = 0;
         },
         "ffmain -i /in/clip.mp4 -vf transpose=2 /out/clip.mkv"},
        {"flip",
         [](EncodingTask& t) {
             t.isOnlyForRotation = true;
             t.rotation_type = 3;
         },
         "ffmain -i /in/clip.mp4 -vf vflip /out/clip.mkv"},
        {"unknown rotation",
         [](EncodingTask& t) {
             t.isOnlyForRotation = true;
             // A type without a filter leaves out -vf altogether; an -vf with no value would
             // swallow the output path as its filter.
             t.rotation_type = 7;
         },
         "ffmain -i /in/clip.mp4 /out/clip.mkv"},
        {"compress H264",
         [](EncodingTask& t) {
             t.isOnlyForCompress = true;
             // Both source rates are halved, 128000 to 64000 and 4000000 to 2000000, and written
             // in bits per second without a k.
             t.compressRatio = 0.5f;
         },
         "ffmain -i /in/clip.mp4 -allow_sw 1 -vcodec h264_videotoolbox -acodec aac -b:a "
         "64000.000000 "
         "-b:v 2000000.000000 /out/clip.mkv"},
        {"compress wmv3 without audio rate, rate from size",
         [](EncodingTask& t) {
             t.isOnlyForCompress = true;
             t.compressRatio = 0.5f;
             t.setSInVideoCodec("WMV3");
             t.mediaInfo()->audio_bitrate = 0;
             // With no video rate stored, it is worked out from the file size less a share for
             // audio. The 3858880 that remains is multiplied by 0.5, giving 1929440. With no audio
             // rate either, the audio is copied.
             t.mediaInfo()->video_bitrate = 0;
             t.mediaInfo()->audio_samplerate = 44100;
             t.mediaInfo()->audio_channels = 2;
         },
         // (5000000 * 8 / 10) - 44100 * 16 * 2 / 10 = 4000000 - 141120
         "ffmain -i /in/clip.mp4 -allow_sw 1 -vcodec wmv2 -acodec copy -b:v 1929440.000000 "
         "/out/clip.mkv"},
        {"compress without rate or duration keeps the encoder's rate",
         [](EncodingTask& t) {
             t.isOnlyForCompress = true;
             t.compressRatio = 0.5f;
             t.setSInVideoCodec("mpeg4");
             t.mediaInfo()->video_bitrate = 0;
             // With a duration of 0 the rate cannot be worked out from the size, so -b:v is left
             // out instead of dividing by zero. The audio rate is known and is still halved.
             t.mediaInfo()->duration = 0;
         },
         "ffmain -i /in/clip.mp4 -allow_sw 1 -vcodec mpeg4 -acodec aac -b:a 64000.000000 "
         "/out/clip.mkv"},
        {"compress audio only",
         [](EncodingTask& t) {
             t.isOnlyForCompress = true;
             t.isOnlyCompressForAudio = true;
             // 128000 * 0.25 = 32000, which is also the lowest step of the ladder tested below.
             t.compressRatio = 0.25f;
         },
         "ffmain -i /in/clip.mp4 -allow_sw 1 -vn -acodec aac -b:a 32000.000000 /out/clip.mkv"},
    };
    for (const auto& c : cases) {
        EncodingTask task;
        prepare(task);
        c.edit(task);
        EXPECT_EQ(joined(Conversion::argumentsForTask(task)), c.expected) << c.name;
    }
}

// Rates go to the nearest step, and a tie goes up: 40 lies halfway between 32 and 48 and gives 48,
// just as 72 gives 80 and 104 gives 112. Low rates are raised to 32. Above 320 the rate is kept as
// it is until the cap of 384.
TEST(Conversion, CompressedAudioLadder) {
    const std::pair<int, int> cases[] = {{10, 32},   {33, 32},   {40, 48},   {64, 64},
                                         {70, 64},   {72, 80},   {75, 80},   {100, 96},
                                         {104, 112}, {300, 320}, {321, 321}, {350, 350},
                                         {383, 383}, {384, 384}, {900, 384}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Conversion::snapCompressedAudioRate(in), out) << in;
}

TEST(Conversion, TokensAndPrintedLine) {
    // Empty or blank text must give no tokens at all, not one empty token.
    EXPECT_EQ(Conversion::splitTokens(""), Argv{});
    EXPECT_EQ(Conversion::splitTokens("   "), Argv{});
    EXPECT_EQ(Conversion::splitTokens(" -a  b -c "), (Argv{"-a", "b", "-c"}));
    // An argument is followed by one space even when it is empty, which accounts for the two
    // spaces before x. After the space that belongs to x come two more and the line end.
    EXPECT_EQ(Conversion::commandLineText({"ffmain", "", "x"}), "ffmain  x   \n");
}

} // namespace
