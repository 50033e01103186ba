// Output names made from the user's file names, through a whole conversion.
#include "Conversion.h"
#include "EncodingTask.h"
#include "Fixtures.h"
#include "MainController.h"
#include "Profile.h"
#include "ScriptedDialogService.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cstring>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

int ignoreProgress(int, int, int, const char*, void*, double) {
    return 0;
}

// A source named with '%' converts to files named after it, for a video and for frames.
TEST(OutputNames, PercentInTheSourceNameIsNoPattern) {
    fixtures::TempHome home;
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(dialogs);
    const fs::path source = fs::path(home.path()) / "a%d b.mp4";
    fs::copy_file(fixtures::videoOnly(2.0), source);
    const QString outFolder = QString::fromStdString(home.path()) + "/out";
    QDir().mkpath(outFolder);
    MainController engine;
    Profile profile;
    profile.setIniFile("/profiles/p.ini");
    struct Case {
        const char* targetType;
        const char* videoCodec;
        const char* para;
        const char* expectedFile;
    };
    const Case cases[] = {{"mp4", "libx264", "-preset ultrafast", "a%d b.mp4"},
                          {"jpg", "mjpeg", "-r 1", "a%d b-1.jpg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetType);
        ConversionOption option{};
        std::strcpy(option.TargetType, c.targetType);
        std::strcpy(option.cVideoCodec, c.videoCodec);
        std::strcpy(option.cAudioCodec, "auto");
        std::strcpy(option.Para, c.para);
        option.nVideoBitRateLevel = 2.5f;
        option.nAspect = 4;
        EncodingTask task;
        ASSERT_EQ(engine.createConvertTask(task, QString::fromStdString(source.string()), profile,
                                           option, outFolder),
                  0);
        EXPECT_EQ(Conversion::convertTask(task, &ignoreProgress, nullptr), 0);
        const fs::path expected = fs::path(outFolder.toStdString()) / c.expectedFile;
        EXPECT_TRUE(fs::exists(expected)) << expected;
    }
    // Nothing landed under a name the pattern made up ("a1 b...", "a%d b-%d...").
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(outFolder.toStdString()))
        names.insert(entry.path().filename().string());
    for (const std::string& name : names)
        EXPECT_EQ(name.rfind("a%d b", 0), 0u) << name;
    EXPECT_EQ(names.count("a%d b-%d.jpg"), 0u);
    EXPECT_GE(names.size(), 3u); // the video and at least two frames
}

} // namespace
