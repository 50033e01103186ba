/*
 * Checks the helpers that choose output names, format times, compute bit rates, build data paths,
 * compare versions and set up defaults. Most are tables of inputs and expected results run in a
 * loop, with a trace that names the failing row. Tests that touch files or settings create a
 * temporary home first, because the paths and stored defaults are looked up from it. The name
 * tests place files on disk or pass in earlier names and expect the next free one. The font test
 * works with another thread and waits on a future.
 */
#include "KNXCommonMethods.h"
#include "ResourcePath.h"
#include "TempHome.h"
#include "UserDefaults.h"
#include "VersionText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdlib>
#include <set>

namespace {

// Makes an empty file, or empties an existing one, so that the name counts as taken. ASSERT leaves
// only this helper, not the test that calls it.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(KNXCommonMethods, UniqueOutputNames) {
    fixtures::TempHome home;
    const QString folder = QString::fromStdString(home.path()) + "/out";
    QDir().mkpath(folder);
    // These files decide the table below. clip.mp4 and clip1.mp4 push the next name to clip2.mp4,
    // while clip1.mkv blocks only a base that is itself clip1.
    touch(folder + "/clip.mp4");
    touch(folder + "/clip1.mp4");
    touch(folder + "/clip1.mkv");
    touch(folder + "/clip.jpg");
    touch(folder + "/old-1.jpg");
    touch(folder + "/noext.avi");
    struct Case {
        const char* fileName;
        const char* extension;
        const char* expected; // relative to folder
    };
    // For jpg the result is a pattern, and a name is free if its first frame is: old-1.jpg blocks
    // old-%d, so the base becomes old-1 and its frames start at old-1-1.jpg. For other types the
    // number follows the base directly.
    const Case cases[] = {
        {"clip.mov", "mp4", "clip2.mp4"},   // clip.mp4 and clip1.mp4 taken
        {"clip.mov", "mkv", "clip.mkv"},    // free under its own name
        {"clip.mov", "jpg", "clip-%d.jpg"}, // image sequence; clip.jpg is not one of its frames
        {"old.mov", "jpg", "old-1-%d.jpg"}, // old-1.jpg, the first frame of old-%d, exists
        {"new.mov", "jpg", "new-%d.jpg"},
        {"a%d b.mov", "jpg", "a%%d b-%d.jpg"},                 // only the frame number is a pattern
        {"a%d b.mov", "mp4", "a%d b.mp4"},                     // no pattern outside image sequences
        {"my.holiday.clip.mov", "mp3", "my.holiday.clip.mp3"}, // base ends at the last dot
        {"noext", "avi", "noext1.avi"},                        // no dot: the whole name is the base
        {"clip1.mov", "mkv", "clip11.mkv"},                    // the number is appended to the base
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName + std::string(" -> ") + c.extension);
        EXPECT_EQ(KNXCommonMethods::uniqueFileAtDirectory(folder, c.fileName, c.extension),
                  folder + "/" + c.expected);
    }
}

// Names given to earlier tasks of a batch count as taken. Image sequences of one base, and of
// bases that only differ by a trailing number, never write the same frame file.
TEST(KNXCommonMethods, UniqueOutputNamesWithinABatch) {
    fixtures::TempHome home;
    const QString folder = QString::fromStdString(home.path()) + "/100% out";
    QDir().mkpath(folder);
    QStringList taken;
    // Each call sees the names given before it, as a batch does. None of these files is on disk,
    // so a1.mp4 can only come from `taken`.
    const auto next = [&](const char* fileName, const char* extension) {
        taken.append(KNXCommonMethods::uniqueFileAtDirectory(folder, fileName, extension, taken));
        return taken.last().mid(folder.size() + 1);
    };
    EXPECT_EQ(next("a.mov", "mp4"), "a.mp4");
    EXPECT_EQ(next("a.mkv", "mp4"), "a1.mp4");
    // In a pattern the folder's "100%" becomes "100%%", one character longer than `folder`, so
    // next() cuts one too early and leaves the slash. The text is 9 characters long, and right(11)
    // returns a shorter string whole.
    EXPECT_EQ(next("a.mov", "jpg").right(11), "/a-%d.jpg"); // the folder's % is escaped
    EXPECT_TRUE(taken.last().startsWith(QString::fromStdString(home.path()) + "/100%% out/"));
    next("a.avi", "jpg");
    next("a1.mov", "jpg");
    std::set<QString> frames;
    // Skips the two mp4 names and leaves the three jpg patterns, so nine frame names must all
    // differ. The numbers 1, 11 and 111 are there to collide: without a dash, base a with frame 11
    // and base a1 with frame 1 would both be a11.jpg.
    for (const QString& pattern : taken.mid(2)) {
        for (int n : {1, 11, 111}) {
            const QString frame = KNXCommonMethods::imageSequenceFrame(pattern, n);
            EXPECT_TRUE(frame.startsWith(folder + "/")) << frame.toStdString();
            // insert() reports false in `second` when the name is already in the set, which would
            // mean two sequences writing one file.
            EXPECT_TRUE(frames.insert(frame).second) << frame.toStdString();
        }
    }
    // taken[3] is the sequence of a.avi, whose base became a-1; the a1.mov sequence gives
    // a1-11.jpg for the same frame.
    EXPECT_EQ(KNXCommonMethods::imageSequenceFrame(taken[3], 11), folder + "/a-1-11.jpg");
}

TEST(KNXCommonMethods, TimeTexts) {
    struct Case {
        double seconds;
        bool withMillisecond;
        const char* expected;
    };
    // Hours are padded to two places with a blank and grow beyond that; minutes and seconds always
    // have two digits. 3725.5 is 1 hour (3600), 2 minutes (120) and 5.5 seconds. 59.9995 seconds
    // are 59999.5 ms, cut to 59999.
    const Case cases[] = {
        {3725.5, true, " 1:02:05.500"},   {3725.5, false, " 1:02:05"},
        {0.0, false, " 0:00:00"},         {0.0, true, " 0:00:00.000"},
        {59.9995, true, " 0:00:59.999"}, // truncated, never rounded up to the next second
        {59.9995, false, " 0:00:59"},     {3600.0, false, " 1:00:00"},
        {36000.25, true, "10:00:00.250"}, // two-digit hours fill the padding
        {360000.0, false, "100:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(KNXCommonMethods::secondsToNSString(c.seconds, c.withMillisecond),
                  QString::fromLatin1(c.expected));
    }
}

TEST(KNXCommonMethods, DefaultBitRateRule) {
    struct Case {
        float level1;
        int width;
        int height;
        float level2;
        float level3;
        int expected; // bit/s
    };
    // The picture part is level1 times width times height / 1024, in kbit/s. 640x480 gives 300,
    // and with the 200 that levels 10 and 100 add, the first row is 500000 bit/s. 1920x1080 gives
    // 2025, doubled 4050000. A negative level or an empty picture gives 0, without the fixed part.
    const Case cases[] = {
        {1.0f, 640, 480, 10.0f, 100.0f, 500000},
        {0.0f, 640, 480, 10.0f, 100.0f, 200000}, // only the fixed parts
        {2.0f, 1920, 1080, 0.0f, 0.0f, 4050000},
        {-0.5f, 640, 480, 10.0f, 100.0f, 0}, // negative level
        {1.0f, 0, 480, 10.0f, 100.0f, 0},    // no width
        {1.0f, 640, 0, 10.0f, 100.0f, 0},    // no height
        {0.3f, 1280, 720, 0.0f, 0.0f, 270000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level1 << " " << c.width << "x" << c.height);
        EXPECT_EQ(
            KNXCommonMethods::GetDefaultBitrate(c.level1, c.width, c.height, c.level2, c.level3),
            c.expected);
    }
    // Callers take kbit/s with truncation.
    EXPECT_EQ(KNXCommonMethods::GetDefaultBitrate(1.0f, 640, 480, 10.0f, 100.0f) / 1000, 500);
}

TEST(KNXCommonMethods, BlockedFormats) {
    EXPECT_EQ(KNXCommonMethods::blockedFormats(), QStringList({"m4p", "vob"}));
}

TEST(KNXCommonMethods, TemporarySubtitlePathsAreFreeAndTheFolderIsMade) {
    fixtures::TempHome home;
    // Makes the parent folder only; the subtitle folder has to be missing so that the first call
    // can be seen to make it.
    QDir().mkpath(ResourcePath::resoucesPath());
    const QString folder = ResourcePath::temporySubtitlePath();
    EXPECT_FALSE(QDir(folder).exists());
    const QString first = KNXCommonMethods::getTemporySubtitleFilePathWithExt("srt");
    EXPECT_EQ(first, folder + "/Subtitle.srt");
    EXPECT_TRUE(QDir(folder).exists());
    // The name is now taken on disk, so the next call has to move on to -1. Numbering is separate
    // for each extension, which is why the ass name at the end has none.
    touch(first);
    EXPECT_EQ(KNXCommonMethods::getTemporySubtitleFilePathWithExt("srt"),
              folder + "/Subtitle-1.srt");
    touch(folder + "/Subtitle-1.srt");
    EXPECT_EQ(KNXCommonMethods::getTemporySubtitleFilePathWithExt("srt"),
              folder + "/Subtitle-2.srt");
    EXPECT_EQ(KNXCommonMethods::getTemporySubtitleFilePathWithExt("ass"), folder + "/Subtitle.ass");
}

TEST(KNXCommonMethods, DataFolderPaths) {
    fixtures::TempHome home;
    // The folder name contains a blank, so these paths need quoting wherever they go into a
    // command line. Only the support location ends with a slash.
    const QString data = QString::fromStdString(home.path()) + "/.local/share/Quillomar Kinetta";
    EXPECT_EQ(KNXCommonMethods::applicationSupportLocation(), data + "/");
    EXPECT_EQ(KNXCommonMethods::applicationConfigureFile(), data + "/Quillomar Kinetta.plist");
    EXPECT_EQ(ResourcePath::profileIniDir(), data + "/profile/ini");
    EXPECT_EQ(ResourcePath::customProfileWizardPath(), data + "/profile/wizard0.ini");
    EXPECT_EQ(ResourcePath::customProfileIniDir(), data + "/profile/custom");
    EXPECT_EQ(ResourcePath::tmpKtpjPath(), data + "/ktpj");
}

// Parts are compared as numbers: 3.10 is above 3.9.9 because 10 > 9, though as text it would sort
// below. A missing part counts as 0. Only the sign of the result is checked.
TEST(VersionText, ComparesNumericallyPartByPart) {
    EXPECT_LT(compareVersions("3.7.0", "3.7.1"), 0);
    EXPECT_GT(compareVersions("3.10", "3.9.9"), 0);
    EXPECT_EQ(compareVersions("3.7", "3.7.0"), 0);
    EXPECT_GT(compareVersions("4", "3.99"), 0);
}

TEST(KNXCommonMethods, VersionDefaults) {
    struct Case {
        const char* lastVersion; // nullptr: never ran before
        const char* appVersion;
        bool defaultsSet;
        const char* storedLast;
    };
    // The rows fit one rule: defaults are set when the update crosses a version above 3.6.9 and
    // not above 3.7.1. From 3.6.9 to 3.8 crosses it; from 3.7.1 to 3.8 starts past it; a first run
    // of 1.0.0 does not reach it. The stored version only ever rises.
    const Case cases[] = {
        {nullptr, "3.7.1", true, "3.7.1"}, {"3.6.9", "3.8", true, "3.8"},
        {"3.7.1", "3.8", false, "3.8"},    {nullptr, "1.0.0", false, "1.0.0"},
        {"3.9", "3.8", false, "3.9"}, // a newer version ran before: nothing is lowered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appVersion);
        // A new home for each row, so that the version stored by one row is not found by the next;
        // the first-run rows depend on that.
        fixtures::TempHome home;
        platform::UserDefaults defaults = platform::UserDefaults::standard();
        if (c.lastVersion)
            defaults.setLastAppVersion(c.lastVersion);
        // Starts as true so that a reset can be seen: the flag must drop exactly when the defaults
        // are set, and otherwise stay.
        defaults.setFontConfigHaveCachedFonts(true);
        KNXCommonMethods::initializeSettings(c.appVersion);
        EXPECT_EQ(defaults.applySettingsToAllFiles(), c.defaultsSet);
        EXPECT_EQ(defaults.fontConfigHaveCachedFonts(), !c.defaultsSet);
        EXPECT_EQ(defaults.lastAppVersion(), QString::fromLatin1(c.storedLast));
    }
}

// The flag that subtitle burning waits for is set once the attempt has ended.
TEST(KNXCommonMethods, FontCacheIsBuiltOffTheCallerAndThenFlagged) {
    fixtures::TempHome home;
    const QString root = QString::fromStdString(home.path());
    // Points fontconfig at an empty font folder and a cache inside the temporary home, so the scan
    // is short and the user's own cache is left alone.
    QFile conf(root + "/fonts.conf");
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1/fonts</dir>"
                              "<cachedir>%1/fontsCache</cachedir></fontconfig>\n")
                   .arg(root)
                   .toUtf8());
    // Closed here so that the text is flushed to disk before fontconfig reads it.
    conf.close();
    QDir().mkpath(root + "/fonts");
    // Must be set before the cache is loaded, as fontconfig looks the variable up when it reads
    // its configuration. It holds for the whole process, so it is removed at the end.
    setenv("FONTCONFIG_FILE", (root + "/fonts.conf").toUtf8().constData(), 1);
    platform::UserDefaults defaults = platform::UserDefaults::standard();
    // Cleared first, so that a true value later can only come from this load.
    defaults.setFontConfigHaveCachedFonts(false);
    std::shared_future<bool> done = KNXCommonMethods::loadFontCache();
    // Waits at most a minute, so a stuck scan fails the test here and get() below does not block.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_TRUE(done.get());
    EXPECT_TRUE(defaults.fontConfigHaveCachedFonts());
    EXPECT_TRUE(QDir(root + "/fontsCache").exists());
    unsetenv("FONTCONFIG_FILE");
}

} // namespace
