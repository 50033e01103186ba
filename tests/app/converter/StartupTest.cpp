// Start-up and shut-down: first launch, the output folder, the settings file, temporary folders,
// the process environment and the arguments a second launch hands over.
#include "AppDelegate.h"
#include "ConverterTestSupport.h"
#include "DestinationFolder.h"
#include "Paths.h"
#include "ResourcePath.h"
#include "SettingsPlist.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace convertertest;

namespace {
// Worked out at each call, so it follows the home in force at that moment. Call it only once the
// test's temporary home exists.
QString videosFolder() {
    return platform::moviesDir() + "/Quillomar Kinetta";
}
} // namespace

TEST(Startup, FirstLaunchCreatesAndStoresTheVideosFolder) {
    StartedHub started;
    // Guards the real home as well: a path outside the temporary one would mean the tests write
    // into the user's own folders.
    EXPECT_TRUE(started.hub->destinationFolder().startsWith(q(started.home.path())));
    EXPECT_EQ(started.hub->destinationFolder(), videosFolder());
    EXPECT_TRUE(QFileInfo(videosFolder()).isDir());
    // The flag reads true once the first launch is done, not while it is pending; a start that
    // could not create the folder leaves it false.
    EXPECT_TRUE(platform::UserDefaults::standard().firstLaunch());
    const auto settings = platform::SettingsPlist::read(platform::SettingsPlist::standardPath());
    ASSERT_TRUE(settings);
    // A missing destination becomes an empty string and fails the comparison, where value() would
    // throw.
    EXPECT_EQ(settings->destination().value_or(""), videosFolder());
    EXPECT_TRUE(started.dialogs.alerts().empty());
}

TEST(Startup, UncreatableFolderIsToldAndTriedAgainNextTime) {
    // Set up by hand instead of through StartedHub, which starts its hub at once; here the
    // blocking file must be in place before run().
    fixtures::TempHome home;
    convertertest::application();
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(dialogs);
    // A file where the Videos folder should be: nothing can be created under it.
    QDir().mkpath(QFileInfo(platform::moviesDir()).absolutePath());
    QFile blocker(platform::moviesDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        // The scope destroys this hub before the second one is made, so the retry is a new start
        // that knows only what was stored.
        ConvertController hub;
        hub.run();
        EXPECT_TRUE(hub.destinationFolder().isEmpty());
        EXPECT_EQ(dialogs.alerts().size(), 1u);
        // Still false, and this is what makes the next start try the folder again.
        EXPECT_FALSE(platform::UserDefaults::standard().firstLaunch());
    }
    ASSERT_TRUE(QFile::remove(platform::moviesDir()));
    ConvertController again;
    again.run();
    EXPECT_EQ(again.destinationFolder(), videosFolder());
    EXPECT_TRUE(platform::UserDefaults::standard().firstLaunch());
}

TEST(Startup, UnreadableSettingsAreKeptAsideAndVanishedFolderDropped) {
    fixtures::TempHome home;
    convertertest::application();
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(dialogs);
    // The state an earlier, completed start would leave, so the settings file counts as existing
    // data and not as a first launch.
    platform::UserDefaults::standard().setFirstLaunch(true);
    const QString settingsFile = platform::SettingsPlist::standardPath();
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    QFile bad(settingsFile);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a property list");
    bad.close();
    {
        DestinationFolder destination;
        destination.getApplicationConfig();
        EXPECT_TRUE(destination.folder().isEmpty());
        // The old bytes move unchanged to a ".bad" file beside the settings, and a readable
        // settings file takes their place, so later updates have something to work on.
        QFile kept(settingsFile + ".bad");
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "not a property list");
        EXPECT_TRUE(platform::SettingsPlist::read(settingsFile).has_value());
    }
    // A stored folder that is gone is dropped at start.
    platform::SettingsPlist::update(settingsFile, [](platform::SettingsPlist& settings) {
        settings.setDestination("/nonexistent/folder");
    });
    DestinationFolder destination;
    destination.getApplicationConfig();
    // Reading keeps the stored path even though the folder is gone; only dropVanishedFolder()
    // clears it. The two steps have to run in this order.
    EXPECT_EQ(destination.folder(), "/nonexistent/folder");
    destination.dropVanishedFolder();
    EXPECT_TRUE(destination.folder().isEmpty());
}

TEST(Startup, TerminationRemovesTheTemporaryFolders) {
    StartedHub started;
    bool normalizerCleaned = false;
    AppDelegate delegate(*started.hub);
    // The normalizer's cleanup is handed in as a callback, so the test can see that termination
    // calls it without a real normalizer.
    delegate.setNormalizerCleanup([&] { normalizerCleaned = true; });
    for (const QString& folder :
         {ResourcePath::temporySubtitlePath(), ResourcePath::tmpKtpjPath()}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        // A file in each folder makes the test stricter: a plain directory removal fails on a
        // folder that is not empty, so the contents must be removed too. The QFile closes itself
        // at the end of each pass, before termination runs.
        QFile leftover(folder + "/leftover");
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    delegate.applicationWillTerminate();
    EXPECT_FALSE(QFileInfo::exists(ResourcePath::temporySubtitlePath()));
    EXPECT_FALSE(QFileInfo::exists(ResourcePath::tmpKtpjPath()));
    EXPECT_TRUE(normalizerCleaned);
}
