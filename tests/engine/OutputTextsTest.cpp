// The output texts and size estimate every window shows for a task.
#include "OutputTexts.h"

#include "ConversionOption.h"
#include "EncodingTask.h"
#include "MainController.h"
#include "Profile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A record with each custom switch off, because record{} zeroes every field not set here. The
// units differ: the source's audio rate is in bit/s and counts as it stands, while the default
// video rate is in kbit/s, so the cases expect 800 to count as 800000.
ConversionOption videoRecord() {
    ConversionOption record{};
    record.nSourceWidth = 320;
    record.nSourceHeight = 240;
    record.nSourceAudioBitRate = 128000;
    record.nVideoDefaultBitRate = 800;
    std::strcpy(record.cVideoCodec, "libx264");
    std::strcpy(record.cAudioCodec, "aac");
    std::strcpy(record.TargetType, "mp4");
    std::strcpy(record.FormatName, "MP4 H.264");
    return record;
}

} // namespace

TEST(OutputTexts, RatesCountedAndTextsShown) {
    struct Case {
        const char* name;
        // Turns the base record into the one the case needs. The lambdas capture nothing, so a
        // plain function pointer can hold them.
        void (*edit)(ConversionOption&);
        bool hasPictures;
        double seconds;
        const char* bitrate;
        const char* resolution;
        double videoBps;
        double audioBps;
        const char* size;
    };
    const Case cases[] = {
        {"custom video rate and the source's audio",
         [](ConversionOption& r) {
             // (1000000 + 128000) bit/s x 60 s x 1.1 / 8 = 9306000 bytes, shown as 9.31MB.
             r.bVideoCustomBitRate = 1;
             r.nVideoCustomBitRate = 1000;
         },
         true, 60, "1000 kbps", "320x240", 1000000, 128000, "9.31MB"},
        {"default video rate and a custom audio rate",
         [](ConversionOption& r) {
             // A custom audio rate is in kbit/s, unlike the source's rate: 192 counts as 192000 in
             // place of 128000, so 992000 x 60 x 1.1 / 8 = 8184000 bytes.
             r.bAudioCustomBitRate = 1;
             r.nAudioCustomBitRate = 192;
         },
         true, 60, "800 kbps", "320x240", 800000, 192000, "8.18MB"},
        {"the record's output size",
         [](ConversionOption& r) {
             // With this resize option the custom size replaces the 320x240 source size in the
             // text. The estimate follows rates and time, not the size: 928000 x 10 x 1.1 / 8 =
             // 1276000 bytes.
             r.nVideoRiszeOption = 9;
             r.nVideoCustomSizeX = 640;
             r.nVideoCustomSizeY = 360;
         },
         true, 10, "800 kbps", "640x360", 800000, 128000, "1.28MB"},
        {"audio only at the source's rate", [](ConversionOption& r) { r.bDisableVideo = 1; }, false,
         10, "Original", "--", 0, 128000, "176.00KB"},
        {"audio only at a custom rate",
         [](ConversionOption& r) {
             // Without video the bitrate text shows a custom audio rate; with the source's rate,
             // as in the case before, it says Original.
             r.bDisableVideo = 1;
             r.bAudioCustomBitRate = 1;
             r.nAudioCustomBitRate = 192;
         },
         false, 10, "192 kbps", "--", 0, 192000, "264.00KB"},
        // A video record on a file without pictures: nothing to encode, nothing counted.
        {"picture-less file under a video record",
         [](ConversionOption& r) {
             r.bVideoCustomBitRate = 1;
             r.nVideoCustomBitRate = 1000;
         },
         false, 10, "Original", "--", 0, 128000, "176.00KB"},
        {"video switched off on a file with pictures",
         [](ConversionOption& r) { r.bDisableVideo = 1; }, true, 10, "Original", "--", 0, 128000,
         "176.00KB"},
        {"audio switched off, custom rate and all",
         [](ConversionOption& r) {
             // Switching audio off wins over its custom rate, so the video alone counts: 1000000 x
             // 10 x 1.1 / 8 = 1375000 bytes.
             r.bDisableAudio = 1;
             r.bAudioCustomBitRate = 1;
             r.nAudioCustomBitRate = 192;
             r.bVideoCustomBitRate = 1;
             r.nVideoCustomBitRate = 1000;
         },
         true, 10, "1000 kbps", "320x240", 1000000, 0, "1.38MB"},
        {"unknown duration", [](ConversionOption&) {}, true, 0, "800 kbps", "320x240", 800000,
         128000, "0Bytes"},
        {"audio only, source rate unknown",
         [](ConversionOption& r) {
             // With neither a source rate nor a custom one nothing can be counted, so the estimate
             // is zero although the duration is known.
             r.bDisableVideo = 1;
             r.nSourceAudioBitRate = 0;
         },
         false, 10, "Original", "--", 0, 0, "0Bytes"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so one case's edits cannot leak into the next.
        ConversionOption record = videoRecord();
        c.edit(record);
        const outputtexts::OutputTexts texts =
            outputtexts::forRecord(record, c.hasPictures, c.seconds);
        EXPECT_EQ(texts.videoBitrate, c.bitrate) << c.name;
        EXPECT_EQ(texts.resolution, c.resolution) << c.name;
        // Width and height are the two halves of the resolution text, 640x360 giving 640 and 360.
        // The dashes hold no x, so splitting them would leave the height empty; both are expected
        // as dashes instead.
        const bool dashes = QString(c.resolution) == "--";
        EXPECT_EQ(texts.width, dashes ? "--" : QString(c.resolution).section('x', 0, 0)) << c.name;
        EXPECT_EQ(texts.height, dashes ? "--" : QString(c.resolution).section('x', 1, 1)) << c.name;
        EXPECT_DOUBLE_EQ(texts.videoBitsPerSecond, c.videoBps) << c.name;
        EXPECT_DOUBLE_EQ(texts.audioBitsPerSecond, c.audioBps) << c.name;
        // Seconds times bits per second, a tenth added on top, divided by 8 for bytes.
        EXPECT_DOUBLE_EQ(texts.estimatedBytes, c.seconds * (c.videoBps + c.audioBps) * 1.1 / 8)
            << c.name;
        EXPECT_EQ(texts.size, c.size) << c.name;
        // What the record names is shown as it stands, with or without video.
        EXPECT_EQ(texts.videoCodec, "libx264") << c.name;
        EXPECT_EQ(texts.audioCodec, "aac") << c.name;
        EXPECT_EQ(texts.extension, "mp4") << c.name;
        EXPECT_EQ(texts.formatName, "MP4 H.264") << c.name;
    }
}

TEST(OutputTexts, EstimateUnitsChangeAboveTheirThreshold) {
    struct Case {
        // Units are decimal and change only above the threshold: 1000 is still bytes, 1000.5 is
        // already KB. There is no unit above MB, so 2.5e9 stays 2500.00MB.
        double bytes;
        const char* text;
    } const cases[] = {{0, "0Bytes"},       {999.4, "999Bytes"}, {1000, "1000Bytes"},
                       {1000.5, "1.00KB"},  {1500, "1.50KB"},    {1000000, "1000.00KB"},
                       {1000001, "1.00MB"}, {9306000, "9.31MB"}, {2.5e9, "2500.00MB"}};
    for (const Case& c : cases)
        EXPECT_EQ(outputtexts::sizeEstimateText(c.bytes), c.text) << c.bytes;
}

// The task's texts come from its own record, its own media and its duration: the rate its
// record carries for its file counts, not a rate found elsewhere on the task.
TEST(OutputTexts, TaskTextsFollowItsOwnRecordAndMedia) {
    EncodingTask task;
    task.setDbDuration(10);
    // A negative index means the file has no video stream, so the video the record asks for is not
    // counted.
    task.mediaInfo()->video_stream_index = -1;
    task.mediaInfo()->audio_bitrate = 320000; // not what the record says
    ConversionOption record = videoRecord();
    task.setOutputOption(&record);
    outputtexts::refresh(task);
    EXPECT_EQ(task.sOutVideoBitrate(), "Original");
    EXPECT_EQ(task.sOutWidth(), "--");
    EXPECT_EQ(task.sOutHeight(), "--");
    EXPECT_EQ(task.sOutResolution(), "--");
    EXPECT_EQ(task.sOutSize(), "176.00KB"); // 10 s x 128000 bit/s x 1.1 / 8
    EXPECT_EQ(task.sOutVideoCodec(), "libx264");
    EXPECT_EQ(task.sOutAudioCodec(), "aac");
    EXPECT_EQ(task.sOutExtension(), "mp4");
    EXPECT_EQ(task.formatName(), "MP4 H.264");

    // Index 0 is a real stream, the first one, so the same task now has pictures.
    task.mediaInfo()->video_stream_index = 0;
    task.setDbDuration(60);
    record.bVideoCustomBitRate = 1;
    record.nVideoCustomBitRate = 1000;
    // The edited record is handed over again, so the test does not depend on whether the task
    // keeps a copy or the pointer.
    task.setOutputOption(&record);
    outputtexts::refresh(task);
    EXPECT_EQ(task.sOutResolution(), "320x240");
    EXPECT_EQ(task.sOutVideoBitrate(), "1000 kbps");
    EXPECT_EQ(task.sOutSize(), "9.31MB");
}

// Applying a profile counts the audio rate of the task's file, whatever rate the profile's
// record brought along.
TEST(OutputTexts, AppliedProfileCountsTheFilesAudioRate) {
    EncodingTask task;
    MediaInfo info{};
    info.width = 320;
    info.height = 240;
    info.audio_bitrate = 128000;
    info.video_stream_index = 0;
    task.setMediaInfo(&info);
    // Media and duration must be in place before setProfile: the test never calls refresh itself,
    // so the texts checked below come out of that call.
    task.setDbDuration(60);
    ConversionOption profileRecord = videoRecord();
    // Were this rate counted, the size would be 1999000 x 60 x 1.1 / 8 = 16491750 bytes, or
    // 16.49MB, so the 9.31MB below shows that the file's 128000 replaced it.
    profileRecord.nSourceAudioBitRate = 999000;
    profileRecord.bVideoCustomBitRate = 1;
    profileRecord.nVideoCustomBitRate = 1000;
    Profile profile;
    profile.setIniFile("mp4.ini");
    MainController facade;
    facade.setProfile(profile, profileRecord, task);
    EXPECT_EQ(task.outputOption()->nSourceAudioBitRate, 128000);
    EXPECT_EQ(task.sOutSize(), "9.31MB");
    EXPECT_EQ(task.sOutResolution(), "320x240");
}
