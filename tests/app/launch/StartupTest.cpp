// The process's start-up pieces: the environment prepared before any thread (the filter
// folders, the font configuration) and the single-instance guard.
#include "LaunchTestSupport.h"

#include "Paths.h"
#include "SingleInstance.h"
#include "StartupEnvironment.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(StartupEnvironment, Frei0rFoldersInOrderWithoutRepeats) {
    struct Case {
        const char* shipped;
        const char* previous;
        const char* expected;
    } const cases[] = {
        {"/s/filter", "", "/s/filter:/usr/lib/x86_64-linux-gnu/frei0r-1"},
        {"/s/filter", "/mine", "/s/filter:/usr/lib/x86_64-linux-gnu/frei0r-1:/mine"},
        {"/s/filter", "/s/filter", "/s/filter:/usr/lib/x86_64-linux-gnu/frei0r-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startup::frei0rPath(c.shipped, c.previous), c.expected);
}

TEST(StartupEnvironment, FontConfigurationIsPreparedAndLoads) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString folder =
        startup::prepareFontConfig(data.path(), platform::resourcesDir() + "/fonts/fonts.conf.in");
    ASSERT_EQ(folder, data.path() + "/fonts");
    QFile conf(folder + "/fonts.conf");
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    const QByteArray text = conf.readAll();
    EXPECT_TRUE(text.contains("<cachedir>" + (folder + "/fontsCache").toUtf8() + "</cachedir>"));
    EXPECT_TRUE(text.contains("/etc/fonts/fonts.conf"));
    EXPECT_TRUE(QFileInfo(folder + "/fontsCache").isDir());

    // A template that is not a font configuration is not used.
    QFile broken(data.path() + "/broken.conf.in");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<fontconfig><unclosed>");
    broken.close();
    EXPECT_TRUE(startup::prepareFontConfig(data.path(), broken.fileName()).isEmpty());
    EXPECT_TRUE(startup::prepareFontConfig(data.path(), data.path() + "/missing").isEmpty());
    // The configuration that loaded stays in place, and the next start uses it again.
    QFile kept(folder + "/fonts.conf");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), text);
    EXPECT_FALSE(QFileInfo::exists(folder + "/fonts.conf.new"));
    EXPECT_EQ(
        startup::prepareFontConfig(data.path(), platform::resourcesDir() + "/fonts/fonts.conf.in"),
        folder);
}

TEST(SingleInstance, ArgumentsBecomeAbsoluteLocalPaths) {
    const QString here = QDir::currentPath();
    struct Case {
        QString argument;
        QString expected;
    } const cases[] = {
        {"/m/a b.mp4", "/m/a b.mp4"},
        {"file:///m/a%20b.mp4", "/m/a b.mp4"},
        {"clip.mkv", here + "/clip.mkv"},
        {"/m/../m/c.mp4", "/m/c.mp4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SingleInstance::normalizeArguments({c.argument}), QStringList{c.expected})
            << c.argument.toStdString();
}

TEST(SingleInstance, NameLeftByADeadInstanceIsTakenOver) {
    fixtures::TempHome home;
    launchtest::Application app;
    // What a crashed instance leaves: the socket's name with nobody listening.
    const QString leftover = QDir::tempPath() + "/" + SingleInstance::serverName();
    {
        QFile stale(leftover);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance first;
    EXPECT_TRUE(first.listen());
    // A live instance is not taken over.
    SingleInstance second;
    EXPECT_FALSE(second.listen());
    EXPECT_FALSE(SingleInstance::serverName().contains('/'));
}
