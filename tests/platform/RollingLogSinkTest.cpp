// The log file rolls by size and by age and keeps a fixed number of files.
#include "RollingLogSink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <spdlog/logger.h>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

QByteArray contents(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(RollingLogSink, RollsByAgeAndSizeKeepingFourFiles) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto now = std::chrono::system_clock::time_point{} + 1000h;
    const std::string path = folder.filePath("test.log").toStdString();
    auto sink =
        std::make_shared<platform::RollingLogSink>(path, 200, 4, 86400s, [&now] { return now; });
    spdlog::logger logger("roll", sink);
    logger.set_pattern("%v");
    const std::string longEntry(250, 'x');
    struct Step {
        std::chrono::seconds advance;
        const char* text;
        int expectedFiles;
    } const steps[] = {
        {0s, "first", 1},
        {86399s, "same day", 1}, // not a day yet
        {1s, "next day", 2},     // a day since the file began
        {10s, "still the second day", 2},
        {0s, longEntry.c_str(), 3}, // too big for the file: a new one
        {86400s, "fourth", 4},
        {86400s, "fifth", 4}, // the oldest is dropped
    };
    for (const Step& step : steps) {
        now += step.advance;
        logger.info(step.text);
        logger.flush();
        int files = 0;
        for (int index = 0; index < 6; ++index)
            files += QFile::exists(QString::fromStdString(sink->fileName(index)));
        EXPECT_EQ(files, step.expectedFiles) << step.text;
    }
    EXPECT_EQ(contents(sink->fileName(0)), "fifth\n");
    EXPECT_EQ(contents(sink->fileName(1)), "fourth\n");
    EXPECT_FALSE(contents(sink->fileName(3)).contains("first"));
}
