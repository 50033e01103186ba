// The dispatch table: fixed rows of the 14 tags, registration, drops, files handed over by
// function type, the re-open order, the drop filters and the converter's two entries.
#include "ToolDispatch.h"
#include "ConverterTools.h"
#include "LaunchDropFilter.h"

#include "TempHome.h"
#include "droptargets/DropPaths.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the table that ties tags 101 to 114 to function types and tools, the filters for dropped
// files, and the two entries of the converter. The dispatch tests register entries whose callbacks
// write down their tag, then drive show, drop, openFiles or reopen and compare what was written.
// Calls is that record for shows and drops; the callbacks refer to it, so it must be alive
// whenever the table runs them. In the converter tests StandInConverter takes this part: it
// supplies the services given to registerConverterTools and logs, in order, what the entries ask
// for.
struct Calls {
    std::vector<int> shown;
    std::vector<std::pair<int, QStringList>> dropped;
};

// The tag is copied into each lambda because the parameter is gone by the time the table calls it,
// while calls is held by reference. With takesDrops false the drop callback stays empty.
ToolEntry recordingEntry(int tag, Calls& calls, bool takesDrops = true) {
    ToolEntry entry;
    entry.show = [tag, &calls](QWidget*) { calls.shown.push_back(tag); };
    if (takesDrops)
        entry.drop = [tag, &calls](const QStringList& paths, QWidget*) {
            calls.dropped.emplace_back(tag, paths);
        };
    return entry;
}

TEST(ToolDispatch, EveryTagHasItsFunctionTypeAndIsDisabledUntilRegistered) {
    struct Row {
        int tag;
        int functionType;
        const char* title;
    };
    // Function types follow the tag up to 112, as 105 gives 5, but 113 has type 0 and 114 has type
    // 13, so the type cannot be computed as tag minus 100.
    const Row rows[] = {{101, 1, "Video conversion"},  {102, 2, "audio conversion"},
                        {103, 3, "video trimming"},    {104, 4, "Video Compression"},
                        {105, 5, "audio compression"}, {106, 6, "audio trimming"},
                        {107, 7, "Video Rotation"},    {108, 8, "audio normalizer"},
                        {109, 9, "video merging"},     {110, 10, "audio extraction"},
                        {111, 11, "audio removal"},    {112, 12, "video multiplexer"},
                        {113, 0, "Video Player"},      {114, 13, "Screen Recorder"}};
    ToolDispatch table;
    Calls calls;
    for (const Row& row : rows) {
        const ToolInfo* info = ToolDispatch::info(row.tag);
        // Stops the test here on a null row, since the next lines dereference it.
        ASSERT_NE(info, nullptr) << row.tag;
        EXPECT_EQ(info->functionType, row.functionType) << row.tag;
        EXPECT_STREQ(info->titleKey, row.title);
        EXPECT_FALSE(table.isRegistered(row.tag));
        EXPECT_FALSE(table.show(row.tag, nullptr)) << "unregistered tags open nothing";
        EXPECT_FALSE(table.drop(row.tag, {"/tmp/a.mp4"}, nullptr));
    }
    // 100 and 115 lie just outside the range of tags on either side.
    EXPECT_EQ(ToolDispatch::info(100), nullptr);
    EXPECT_EQ(ToolDispatch::info(115), nullptr);
    EXPECT_FALSE(table.show(115, nullptr));

    for (const Row& row : rows)
        ASSERT_TRUE(table.registerTool(row.tag, recordingEntry(row.tag, calls)));
    for (const Row& row : rows) {
        // recordingEntry sets neither the function type nor the title, so the values read back are
        // those the table filled in from its fixed row.
        EXPECT_EQ(table.entry(row.tag)->functionType, row.functionType);
        EXPECT_EQ(table.entry(row.tag)->titleKey, row.title);
        EXPECT_TRUE(table.show(row.tag, nullptr));
        // The entry for 114 has a drop callback like the others, yet the table reports that it
        // takes no drops: the tag decides here, not the callback alone.
        EXPECT_EQ(table.acceptsDrops(row.tag), row.tag != 114) << row.tag;
    }
    EXPECT_EQ(calls.shown.size(), 14u);
    EXPECT_FALSE(table.registerTool(99, recordingEntry(99, calls)));
    EXPECT_FALSE(table.registerTool(101, ToolEntry{})) << "an entry without show is refused";
}

TEST(ToolDispatch, ToolWhoseWindowFailedStaysDisabled) {
    ToolDispatch table;
    Calls calls;
    table.registerTool(107, recordingEntry(107, calls));
    int changes = 0;
    // Connected after the registration, so the counter sees only the signal from markUnavailable.
    // The slot runs directly within that call, which is why the count can be read right after it.
    QObject::connect(&table, &ToolDispatch::registrationChanged, [&](int tag) {
        EXPECT_EQ(tag, 107);
        ++changes;
    });
    table.markUnavailable(107, "rotation window could not be built");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(table.isRegistered(107));
    EXPECT_FALSE(table.show(107, nullptr));
}

TEST(ToolDispatch, FilesHandedOverGoByTheCurrentFunctionType) {
    ToolDispatch table;
    Calls calls;
    for (int tag : ToolDispatch::kTags)
        table.registerTool(tag, recordingEntry(tag, calls));
    const QStringList paths = {"/media/a.mkv", "/media/b.mp3"};
    struct Case {
        int functionType;
        int tag; // 0: nothing
    };
    // Type 13 belongs to tag 114, which takes no drops, so openFiles answers false and nothing is
    // recorded. Type 0 and the unknown types 42 and -1 all end at the player, 113.
    const Case cases[] = {{1, 101}, {2, 102}, {3, 103},  {4, 104},  {5, 105},  {6, 106},
                          {7, 107}, {8, 108}, {9, 109},  {10, 110}, {11, 111}, {12, 112},
                          {13, 0},  {0, 113}, {42, 113}, {-1, 113}};
    for (const Case& c : cases) {
        // One record serves all cases, so it is emptied first; otherwise the size check below
        // would count earlier hand-overs.
        calls.dropped.clear();
        EXPECT_EQ(table.openFiles(c.functionType, paths), c.tag != 0) << c.functionType;
        if (c.tag == 0) {
            EXPECT_TRUE(calls.dropped.empty());
            continue;
        }
        ASSERT_EQ(calls.dropped.size(), 1u) << c.functionType;
        EXPECT_EQ(calls.dropped[0].first, c.tag);
        EXPECT_EQ(calls.dropped[0].second, paths);
    }
}

TEST(ToolDispatch, ReopenBringsBackTheFirstVisibleWindowInTheFixedOrder) {
    ToolDispatch table;
    std::vector<int> restored;
    // Reading a tag that was never set inserts false, so every window counts as hidden until a
    // test line sets it.
    std::map<int, bool> visible;
    for (int tag : ToolDispatch::kTags) {
        ToolEntry entry;
        entry.show = [](QWidget*) {};
        entry.isVisible = [tag, &visible] { return visible[tag]; };
        entry.restore = [tag, &restored] { restored.push_back(tag); };
        table.registerTool(tag, entry);
    }
    EXPECT_FALSE(table.reopen()) << "nothing up: the caller shows the launch window";
    visible[113] = true;
    visible[101] = true;
    EXPECT_TRUE(table.reopen());
    visible[109] = true; // the merge window comes before the converter
    EXPECT_TRUE(table.reopen());
    // Each successful reopen restores one window. The first picks 101 over 113, the second 109
    // over 101, so the order is not that of the tag numbers.
    EXPECT_EQ(restored, (std::vector<int>{101, 109}));
}

TEST(LaunchDropFilter, FoldersAreSkippedAndExtensionsCompareInLowerCase) {
    fixtures::TempHome home;
    const QString root = QString::fromStdString(home.path());
    // A folder whose name ends in a video extension, so a check of the name alone would wrongly
    // pick it.
    QDir(root).mkpath("clips.mov");
    const QString folder = root + "/clips.mov";
    EXPECT_EQ(launchdrop::videoExtensions().size(), 21);
    EXPECT_EQ(launchdrop::audioExtensions().size(), 19);
    struct Case {
        QStringList paths;
        bool audio;
        QString expected;
    };
    // None of the listed files is created on disk, yet HOLIDAY.MOV is picked: a path is skipped
    // for being a folder, not for being absent. In the second row a.txt fails, b.webm matches and
    // c.mp4 is no longer of interest. An empty answer means that nothing matched.
    const Case cases[] = {
        {{folder, root + "/HOLIDAY.MOV"}, false, root + "/HOLIDAY.MOV"},
        {{root + "/a.txt", root + "/b.webm", root + "/c.mp4"}, false, root + "/b.webm"},
        {{root + "/song.mp3"}, false, ""},
        {{root + "/song.FLAC", root + "/x.wav"}, true, root + "/song.FLAC"},
        {{root + "/film.mkv"}, true, ""},
        {{root + "/noextension"}, true, ""},
        {{}, false, ""},
    };
    for (const Case& c : cases) {
        const auto& extensions =
            c.audio ? launchdrop::audioExtensions() : launchdrop::videoExtensions();
        EXPECT_EQ(launchdrop::firstFileWithExtension(c.paths, extensions), c.expected)
            << c.paths.join(',').toStdString();
    }
}

TEST(LaunchDropFilter, OnlyLocalFileDragsCarryFiles) {
    QMimeData files;
    // The web address is dropped from the result while the local file beside it is kept. Plain
    // text that looks like a path does not count as a file, and null mime data gives an empty
    // list.
    files.setUrls({QUrl::fromLocalFile("/media/a.mp4"), QUrl("https://example.org/b.mp4")});
    EXPECT_EQ(droptargets::localPaths(&files), QStringList{"/media/a.mp4"});
    QMimeData text;
    text.setText("/media/a.mp4");
    EXPECT_TRUE(droptargets::localPaths(&text).isEmpty());
    EXPECT_TRUE(droptargets::localPaths(nullptr).isEmpty());
}

// The converter's services, recording what the entries asked for.
struct StandInConverter {
    bool running = false;
    QStringList tasks;
    QStringList log;

    // The callbacks capture this, so the object must stay alive and in place whenever an entry
    // runs. Because they read running at call time, a test can change it after registering.
    ConverterServices services() {
        ConverterServices s;
        s.isRunning = [this] { return running; };
        s.showVideo = [this](QWidget*) {
            tasks.clear();
            log << "showVideo";
        };
        s.showAudio = [this](QWidget*) { log << "showAudio"; };
        s.clearTasks = [this] {
            tasks.clear();
            log << "clear";
        };
        // The returned count tells the caller whether any file was taken. With audio false,
        // notes.txt and song.wav give 0; with audio true, two .wav files give 2. It adds nothing
        // to the log, so tests check its effect through tasks.
        s.addFiles = [this](const QStringList& paths, bool audio) {
            int taken = 0;
            for (const QString& path : paths) {
                if (path.endsWith(audio ? ".wav" : ".mp4")) {
                    tasks << path;
                    ++taken;
                }
            }
            return taken;
        };
        s.presentAfterDrop = [this](QWidget*, bool audio) {
            log << (audio ? "presentAudio" : "presentVideo");
        };
        s.bringForward = [this] { log << "forward"; };
        s.isVisible = [] { return true; };
        return s;
    }
};

TEST(ConverterTools, DropClearsTheListAndOpensOnlyWhenAFileWasTaken) {
    ToolDispatch table;
    StandInConverter converter;
    ASSERT_TRUE(registerConverterTools(table, converter.services()));
    converter.tasks = {"/old/earlier.mp4"};

    // Tag 101 asks for video, and neither path ends in .mp4, so addFiles returns 0 and no present
    // call follows the clear.
    table.drop(101, {"/media/notes.txt", "/media/song.wav"}, nullptr);
    EXPECT_TRUE(converter.tasks.isEmpty()) << "an unsupported drop still empties the list";
    EXPECT_EQ(converter.log, QStringList{"clear"});

    converter.log.clear();
    // Tag 102 asks for audio and both files are taken. The log shows the clear coming first, so
    // the new files are not lost to it.
    table.drop(102, {"/media/one.wav", "/media/two.wav"}, nullptr);
    EXPECT_EQ(converter.tasks.size(), 2);
    EXPECT_EQ(converter.log, (QStringList{"clear", "presentAudio"}));
}

TEST(ConverterTools, ClicksAndDropsDuringARunOnlyBringTheConverterForward) {
    ToolDispatch table;
    StandInConverter converter;
    registerConverterTools(table, converter.services());
    converter.tasks = {"/media/running.mp4"};
    // Set after registration, which works because the entries ask isRunning on every call.
    converter.running = true;
    table.drop(101, {"/media/new.mp4"}, nullptr);
    table.show(101, nullptr);
    table.drop(102, {"/media/new.wav"}, nullptr);
    // The running task is still there and the new paths are not, so the drops neither cleared the
    // list nor added to it.
    EXPECT_EQ(converter.tasks, QStringList{"/media/running.mp4"});
    EXPECT_EQ(converter.log, (QStringList{"forward", "forward", "forward"}));

    converter.running = false;
    converter.log.clear();
    // The same entries open their windows again once the run is over, without being registered
    // anew.
    table.show(101, nullptr);
    table.show(102, nullptr);
    EXPECT_EQ(converter.log, (QStringList{"showVideo", "showAudio"}));
}

TEST(ConverterTools, MissingServicesLeaveBothTilesDisabled) {
    ToolDispatch table;
    StandInConverter converter;
    ConverterServices services = converter.services();
    // One missing service is enough to refuse both entries, even though the show callbacks are
    // present; a tile is never left half working.
    services.addFiles = nullptr;
    EXPECT_FALSE(registerConverterTools(table, services));
    EXPECT_FALSE(table.isRegistered(101));
    EXPECT_FALSE(table.isRegistered(102));
}

} // namespace
