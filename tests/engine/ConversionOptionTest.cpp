/*
 * Checks how a ConversionOption record travels to an ini section and back, which output size its
 * resize option gives, and how a profile name is looked up in a wizard file. The round trip saves
 * the record from everyFieldSet(), compares the file with kSavedSection byte for byte, then loads
 * it into a record holding other values. A new keyed field therefore needs a value, a line in
 * kSavedSection at its place in the save order, and a comparison after the load. Load tests fill
 * the record beforehand so that untouched fields can be told from written ones.
 */
#include "ConversionOption.h"

#include "CommaDecimalLocale.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Replaces any file already at the path, so loops can reuse one name. The temporary stream closes
// at the end of its statement, so the file is complete when the path is returned.
std::string writeFile(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    return path.string();
}

// Binary mode keeps line ends as they are, so comparisons see the exact bytes.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Clears the record as raw bytes, padding included. This holds only while ConversionOption has
// nothing but plain data; a member with a constructor, such as a string, would be broken by it.
ConversionOption zeroed() {
    ConversionOption option;
    std::memset(&option, 0, sizeof option);
    return option;
}

// A record with a distinct, non-default value in every field.
ConversionOption everyFieldSet() {
    ConversionOption o = zeroed();
    // The load sets ProfileCommand, ProfileIniPath and QualityName from the path and section it is
    // given, so these three values must not come back.
    std::strcpy(o.ProfileCommand, "ini/src.ini");
    std::strcpy(o.ProfileIniPath, "/profiles/ini/src.ini");
    std::strcpy(o.QualityName, "Source quality");
    std::strcpy(o.ProfileIcon, "mp4.png");
    std::strcpy(o.FormatName, "MPEG-4 Video");
    std::strcpy(o.FormatHint, "Plays on most devices; small files");
    std::strcpy(o.TargetType, "mp4");
    std::strcpy(o.BeforePara, "-threads  4");
    // Holds a colon, a semicolon and equals signs, which must stay part of the value: only the
    // first equals sign of the line ends the key.
    std::strcpy(o.Para, "-vf scale=1:2;x=y -movflags +faststart");
    std::strcpy(o.PostProcess, "none");
    o.bCanBurn = 1;
    std::strcpy(o.BurnType, "DVD");
    o.bDisableAudio = 1;
    o.bAudioCustomSampleRate = 1;
    o.nAudioCustomSampleRate = 48000;
    o.bAudioCustomBitRate = 1;
    o.nSourceAudioBitRate = 131072;
    o.nAudioCustomBitRate = 192;
    o.nAudioChannel = 2;
    o.bAudioCustomVolume = 1;
    o.nAudioVolume = 384;
    std::strcpy(o.cAudioCodec, "aac");
    std::strcpy(o.cAudioMap, "0:a:1");
    std::strcpy(o.cMapAll, "auto");
    std::strcpy(o.cSubtitlePath, "/media/film.srt");
    o.bDisableVideo = 1;
    o.bVideoHighQuality = 1;
    o.bVideoCustomFrameRate = 1;
    // The nearest float lies just below 29.97, so six decimals print it as 29.969999.
    o.nVideoCustomFrameRate = 29.97f;
    o.bVideoCustomBitRate = 1;
    o.nVideoCustomBitRate = 2500;
    // Seven decimals, so the saved text rounds it to 0.123457 and the loaded value differs from
    // this one.
    o.nVideoBitRateLevel = 0.1234567f;
    o.nVideoBitRateLevel2 = -0.0000004f; // below six decimals: comes back as 0
    o.nVideoBitRateLevel3 = 1234.5f;
    // This field and the three source fields after it have no line in kSavedSection: the save
    // leaves them out.
    o.nVideoDefaultBitRate = 1800;
    o.nSourceHeight = 720;
    o.nSourceWidth = 1280;
    o.fSourceFrameRate = 25.0f;
    std::strcpy(o.cVideoCodec, "libx264");
    o.bVideoEnableCrop = 1;
    o.nVideoCropLeft = 1;
    o.nVideoCropRight = 2;
    o.nVideoCropTop = 3;
    o.nVideoCropBottom = 4;
    o.bVideoEnablePad = 1;
    o.nVideoPadLeft = 5;
    o.nVideoPadRight = 6;
    o.nVideoPadTop = 7;
    o.nVideoPadBottom = 8;
    // Saved in decimal: 0x123456 is 1193046.
    o.nVideoPadColor = 0x123456;
    o.nVideoRiszeOption = 9;
    o.nVideoCustomSizeX = 1000;
    o.nVideoCustomSizeY = 562;
    o.nAspect = 2;
    o.bIsCustomPreset = 1;
    o.bIsiTunesSupported = 1;
    return o;
}

// What the file holds after saving everyFieldSet(): every keyed field but cSubtitlePath, in
// the save order, integers "%d" and floats "%f" in the C locale.
const char* const kSavedSection = "[Custom]\n"
                                  "FormatName=MPEG-4 Video\n"
                                  "FormatHint=Plays on most devices; small files\n"
                                  "TargetType=mp4\n"
                                  "Para=-vf scale=1:2;x=y -movflags +faststart\n"
                                  "BeforePara=-threads  4\n"
                                  "PostProcess=none\n"
                                  "bDisableAudio=1\n"
                                  "bAudioCustomSampleRate=1\n"
                                  "nAudioCustomSampleRate=48000\n"
                                  "bAudioCustomBitRate=1\n"
                                  "nAudioCustomBitRate=192\n"
                                  "nAudioChannel=2\n"
                                  "bAudioCustomVolume=1\n"
                                  "nAudioVolume=384\n"
                                  "cAudioCodec=aac\n"
                                  "bDisableVideo=1\n"
                                  "bVideoHighQuality=1\n"
                                  "bVideoCustomFrameRate=1\n"
                                  "nVideoCustomFrameRate=29.969999\n"
                                  "nVideoBitRateLevel=0.123457\n"
                                  "nVideoBitRateLevel2=-0.000000\n"
                                  "nVideoBitRateLevel3=1234.500000\n"
                                  "bVideoCustomBitRate=1\n"
                                  "nVideoCustomBitRate=2500\n"
                                  "cMapAll=auto\n"
                                  "cVideoCodec=libx264\n"
                                  "cAudioMap=0:a:1\n"
                                  "bVideoEnableCrop=1\n"
                                  "nVideoCropLeft=1\n"
                                  "nVideoCropRight=2\n"
                                  "nVideoCropTop=3\n"
                                  "nVideoCropBottom=4\n"
                                  "bVideoEnablePad=1\n"
                                  "nVideoPadLeft=5\n"
                                  "nVideoPadRight=6\n"
                                  "nVideoPadTop=7\n"
                                  "nVideoPadBottom=8\n"
                                  "nVideoPadColor=1193046\n"
                                  "nVideoRiszeOption=9\n"
                                  "nVideoCustomSizeX=1000\n"
                                  "nVideoCustomSizeY=562\n"
                                  "nAspect=2\n"
                                  "bCanBurn=1\n"
                                  "BurnType=DVD\n"
                                  "bIsCustomPreset=1\n"
                                  "bIsiTunesSupported=1\n";

// Saves everyFieldSet() into an empty profile file, loads it into a record that holds other
// values, and checks the text and every keyed field.
void expectSaveThenLoadRoundTrip() {
    fixtures::TempHome home;
    const std::string path = writeFile(fs::path(home.path()) / "ini" / "custom.ini", "");
    const ConversionOption saved = everyFieldSet();
    ASSERT_TRUE(WriteConversionOption("Custom", &saved, path.c_str()));
    EXPECT_EQ(readFile(path), kSavedSection);

    ConversionOption loaded = zeroed();
    // Differs from the saved /media/film.srt; finding "keep" after the load shows that the
    // subtitle path was neither saved nor overwritten.
    std::strcpy(loaded.cSubtitlePath, "keep");
    loaded.nSourceAudioBitRate = 7;
    ASSERT_TRUE(LoadConversionOption("Custom", &loaded, path.c_str()));

    // Built from the last folder and file name of the path loaded from, not the saved ini/src.ini.
    EXPECT_STREQ(loaded.ProfileCommand, "ini/custom.ini");
    EXPECT_STREQ(loaded.ProfileIniPath, path.c_str());
    EXPECT_STREQ(loaded.QualityName, "Custom");
    EXPECT_STREQ(loaded.cSubtitlePath, "keep");
    EXPECT_EQ(loaded.nSourceAudioBitRate, 7); // no key: untouched
    EXPECT_EQ(loaded.nSourceWidth, 0);
    EXPECT_STREQ(loaded.ProfileIcon, "");
#define QK_EXPECT_TEXT(f) EXPECT_STREQ(loaded.f, saved.f) << #f
#define QK_EXPECT_SAME(f) EXPECT_EQ(loaded.f, saved.f) << #f
    QK_EXPECT_TEXT(FormatName);
    QK_EXPECT_TEXT(FormatHint);
    QK_EXPECT_TEXT(TargetType);
    QK_EXPECT_TEXT(BeforePara);
    QK_EXPECT_TEXT(Para);
    QK_EXPECT_TEXT(PostProcess);
    QK_EXPECT_SAME(bCanBurn);
    QK_EXPECT_TEXT(BurnType);
    QK_EXPECT_SAME(bDisableAudio);
    QK_EXPECT_SAME(bAudioCustomSampleRate);
    QK_EXPECT_SAME(nAudioCustomSampleRate);
    QK_EXPECT_SAME(bAudioCustomBitRate);
    QK_EXPECT_SAME(nAudioCustomBitRate);
    QK_EXPECT_SAME(nAudioChannel);
    QK_EXPECT_SAME(bAudioCustomVolume);
    QK_EXPECT_SAME(nAudioVolume);
    QK_EXPECT_TEXT(cAudioCodec);
    QK_EXPECT_TEXT(cAudioMap);
    QK_EXPECT_TEXT(cMapAll);
    QK_EXPECT_SAME(bDisableVideo);
    QK_EXPECT_SAME(bVideoHighQuality);
    QK_EXPECT_SAME(bVideoCustomFrameRate);
    QK_EXPECT_SAME(bVideoCustomBitRate);
    QK_EXPECT_SAME(nVideoCustomBitRate);
    QK_EXPECT_TEXT(cVideoCodec);
    QK_EXPECT_SAME(bVideoEnableCrop);
    QK_EXPECT_SAME(nVideoCropLeft);
    QK_EXPECT_SAME(nVideoCropRight);
    QK_EXPECT_SAME(nVideoCropTop);
    QK_EXPECT_SAME(nVideoCropBottom);
    QK_EXPECT_SAME(bVideoEnablePad);
    QK_EXPECT_SAME(nVideoPadLeft);
    QK_EXPECT_SAME(nVideoPadRight);
    QK_EXPECT_SAME(nVideoPadTop);
    QK_EXPECT_SAME(nVideoPadBottom);
    QK_EXPECT_SAME(nVideoPadColor);
    QK_EXPECT_SAME(nVideoRiszeOption);
    QK_EXPECT_SAME(nVideoCustomSizeX);
    QK_EXPECT_SAME(nVideoCustomSizeY);
    QK_EXPECT_SAME(nAspect);
    QK_EXPECT_SAME(bIsCustomPreset);
    QK_EXPECT_SAME(bIsiTunesSupported);
#undef QK_EXPECT_TEXT
#undef QK_EXPECT_SAME
    // Floats come back as the value of their six-decimal text.
    EXPECT_EQ(loaded.nVideoCustomFrameRate, 29.969999f);
    // Compared with the rounded text's value, since the saved 0.1234567f is another float; a
    // comparison with the saved record would fail here.
    EXPECT_EQ(loaded.nVideoBitRateLevel, 0.123457f);
    // The text is -0.000000; should it come back as minus zero, that still compares equal to 0.
    EXPECT_EQ(loaded.nVideoBitRateLevel2, 0.0f);
    EXPECT_EQ(loaded.nVideoBitRateLevel3, 1234.5f);
}

TEST(ConversionOption, SaveThenLoadGivesBackEveryKeyedField) {
    expectSaveThenLoadRoundTrip();
}

// The C library's number formatting follows the locale, so a save that used it unguarded would
// write 29,969999, and a load that used it would stop at the point in 29.969999. The expected text
// is the same as in the test above, with decimal points.
TEST(ConversionOption, SaveThenLoadUnderCommaDecimalLocale) {
    fixtures::CommaDecimalLocale locale;
    if (!locale.active()) {
        GTEST_SKIP() << "no comma-decimal locale (de_DE.UTF-8) could be had";
    }
    char probe[16] = {};
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5"); // the locale really is in force
    expectSaveThenLoadRoundTrip();
}

// Loads High from a file with two sections. nAudioCustomBitRate stands only in Low, so the 96 set
// beforehand must stay rather than turn into 64.
TEST(ConversionOption, LoadFillsNamesAndLeavesAbsentKeys) {
    fixtures::TempHome home;
    const std::string path = writeFile(fs::path(home.path()) / "profile" / "ini" / "mp4.ini",
                                       "[Low]\nnAudioCustomBitRate=64\n"
                                       "[High]\nFormatName=MP4\nnVideoCustomBitRate=3000\n");
    ConversionOption option = zeroed();
    option.nAudioCustomBitRate = 96;
    std::strcpy(option.cVideoCodec, "earlier");
    ASSERT_TRUE(LoadConversionOption("High", &option, path.c_str()));
    EXPECT_STREQ(option.ProfileCommand, "ini/mp4.ini");
    EXPECT_STREQ(option.ProfileIniPath, path.c_str());
    EXPECT_STREQ(option.QualityName, "High");
    EXPECT_STREQ(option.FormatName, "MP4");
    EXPECT_EQ(option.nVideoCustomBitRate, 3000);
    EXPECT_EQ(option.nAudioCustomBitRate, 96);
    EXPECT_STREQ(option.cVideoCodec, "earlier");
}

// The leading number of the text is taken and its fraction cut off: -128.9 gives -128, where
// rounding down would give -129, and 64 kbps gives 64. Text without a number, an empty value, or
// one too large for 32 bits, such as 1e12, leaves the 96 that was there.
TEST(ConversionOption, AudioBitRateIsTruncatedTowardZero) {
    struct Case {
        const char* text;
        int32_t expected; // the field starts at 96
    };
    const Case cases[] = {
        {"128.9", 128}, {"-128.9", -128}, {"192", 192}, {"64 kbps", 64},
        {"fast", 96},   {"1e12", 96},     {"", 96},
    };
    fixtures::TempHome home;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = writeFile(fs::path(home.path()) / "ini" / "a.ini",
                                           std::string("[Q]\nnAudioCustomBitRate=") + c.text);
        ConversionOption option = zeroed();
        option.nAudioCustomBitRate = 96;
        LoadConversionOption("Q", &option, path.c_str());
        EXPECT_EQ(option.nAudioCustomBitRate, c.expected);
    }
}

// A flag is one byte: reading it must not write the bytes after it.
TEST(ConversionOption, FlagsDoNotClobberTheirNeighbours) {
    fixtures::TempHome home;
    const std::string path = writeFile(fs::path(home.path()) / "ini" / "f.ini",
                                       "[Q]\nbCanBurn=1\nbDisableVideo=7\nbDisableAudio=0\n");
    ConversionOption option;
    // Every byte gets 0x5A, so a load that writes more than the one byte of a flag changes a
    // neighbour visibly.
    std::memset(&option, 0x5A, sizeof option);
    LoadConversionOption("Q", &option, path.c_str());
    EXPECT_EQ(option.bCanBurn, 1);
    for (char c : option.BurnType) {
        EXPECT_EQ(c, 0x5A);
    }
    // The file says 7: a nonzero value is stored as 1.
    EXPECT_EQ(option.bDisableVideo, 1);
    EXPECT_EQ(option.bVideoHighQuality, 0x5A);
    EXPECT_EQ(option.bVideoCustomFrameRate, 0x5A);
    // A zero in the file is stored as well, not treated as an absent key.
    EXPECT_EQ(option.bDisableAudio, 0);
    EXPECT_EQ(option.bAudioCustomSampleRate, 0x5A);
}

TEST(ConversionOption, OverlongValuesAndPathsAreRefused) {
    fixtures::TempHome home;
    const std::string path = writeFile(fs::path(home.path()) / "ini" / "long.ini",
                                       "[Q]\nTargetType=" + std::string(20, 'x') +
                                           "\nPara=" + std::string(1023, 'p') + "\n");
    ConversionOption option = zeroed();
    std::strcpy(option.TargetType, "mp4");
    // The load as a whole succeeds although TargetType is refused: an overlong value costs only
    // its own field.
    ASSERT_TRUE(LoadConversionOption("Q", &option, path.c_str()));
    EXPECT_STREQ(option.TargetType, "mp4"); // 20 bytes need 21 with the terminator
    EXPECT_EQ(std::string(option.Para), std::string(1023, 'p')); // exactly fills the field

    // 309 characters with the slash and /mp4.ini. A refused path must leave the record as it was,
    // so ProfileIniPath is looked at afterwards.
    const std::string longPath = "/" + std::string(300, 'd') + "/mp4.ini";
    ConversionOption untouched = zeroed();
    std::strcpy(untouched.ProfileIniPath, "before");
    EXPECT_FALSE(LoadConversionOption("Q", &untouched, longPath.c_str()));
    EXPECT_STREQ(untouched.ProfileIniPath, "before");
}

TEST(ConversionOption, SaveKeepsTheRestOfTheFileAndNeedsTheFile) {
    fixtures::TempHome home;
    // The comment line and the foreign section must come through unchanged; the new section goes
    // after them, one blank line apart.
    const std::string before = "; user profiles\n[Other]\nFormatName=AVI\n";
    const std::string path = writeFile(fs::path(home.path()) / "ini" / "c.ini", before);
    const ConversionOption option = everyFieldSet();
    ASSERT_TRUE(SaveConversionOption("Custom", &option, path.c_str()));
    EXPECT_EQ(readFile(path), before + "\n" + kSavedSection);

    // An absent file makes the save return false, and none is created.
    const std::string absent = home.path() + "/ini/absent.ini";
    EXPECT_FALSE(SaveConversionOption("Custom", &option, absent.c_str()));
    EXPECT_FALSE(fs::exists(absent));
}

// Option 0 gives the source size, 1 to 8 give fixed sizes, 9 gives the custom size, and the other
// values tried give 0 x 0. The function returns 0 in all of these cases, so a caller learns of an
// unknown option only from the size.
TEST(ConversionOption, OutputSizeByResizeOption) {
    struct Case {
        int option;
        int width;
        int height;
    };
    const Case cases[] = {
        {0, 1280, 720}, {1, 128, 96},  {2, 176, 144}, {3, 352, 288}, {4, 704, 576},
        {5, 320, 240},  {6, 640, 480}, {7, 720, 480}, {8, 720, 576}, {9, 1000, 562},
        {10, 0, 0},     {12, 0, 0},    {-1, 0, 0},
    };
    for (const Case& c : cases) {
        ConversionOption option = zeroed();
        option.nSourceWidth = 1280;
        option.nSourceHeight = 720;
        option.nVideoCustomSizeX = 1000;
        option.nVideoCustomSizeY = 562;
        option.nVideoRiszeOption = c.option;
        // No case expects -5, so an output left unwritten shows up, also where 0 is expected.
        int width = -5;
        int height = -5;
        EXPECT_EQ(GetOptionOutputSize(&width, &height, &option), 0);
        EXPECT_EQ(width, c.width) << "option " << c.option;
        EXPECT_EQ(height, c.height) << "option " << c.option;
    }
}

// ButtonNum limits the search: sections Button1 up to that number are read, and without it none
// are. Names match without regard to case, umlauts included. With the huge count, Button1 to
// Button6 are missing and the search still reaches Button7, so a gap must not end it.
TEST(ConversionOption, ProfileNameExistsInWizardFile) {
    struct Case {
        const char* name;
        const char* wizard; // nullptr: no file
        const char* lookFor;
        bool expected;
    };
    const Case cases[] = {
        {"case ignored", "[Group]\nButtonNum=2\n[Button1]\nName=AVI\n[Button2]\nName=my mp4\n",
         "MY MP4", true},
        {"no ButtonNum", "[Group]\n[Button1]\nName=MY MP4\n", "MY MP4", false},
        {"button beyond the count", "[Group]\nButtonNum=1\n[Button1]\nName=A\n[Button2]\nName=B\n",
         "B", false},
        {"section name case ignored", "[group]\nbuttonnum=1\n[BUTTON1]\nNAME=Mine\n", "mine", true},
        {"non-ASCII letters", "[Group]\nButtonNum=1\n[Button1]\nName=Ärger Über\n", "ärger über",
         true},
        {"no such name", "[Group]\nButtonNum=1\n[Button1]\nName=AVI\n", "MP4", false},
        {"huge count", "[Group]\nButtonNum=2147483647\n[Button7]\nName=Seven\n", "seven", true},
        {"missing file", nullptr, "MP4", false},
    };
    fixtures::TempHome home;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = fs::path(home.path()) / "wizard.ini";
        // The previous case's file has to go, or the missing-file case would read it. Removing a
        // file that is not there is no error.
        fs::remove(path);
        if (c.wizard != nullptr) {
            writeFile(path, c.wizard);
        }
        EXPECT_EQ(ProfileNameExists(c.lookFor, path.c_str()), c.expected);
    }
}

} // namespace
