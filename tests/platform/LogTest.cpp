#include "Log.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <string>

namespace {

TEST(Log, FileLogRollsAtOneMebibyteAndKeepsFourFiles) {
    fixtures::TempHome home;
    const QString folder = QString::fromStdString(home.path()) + "/logs";
    ASSERT_TRUE(platform::startFileLog(folder));
    const std::string line(1000, 'x');
    for (int i = 0; i < 6000; ++i) // about 6 MB
        platform::logInfo(line);
    platform::logVerbose("last entry");
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    EXPECT_EQ(files.size(), platform::kLogFilesKept);
    for (const QFileInfo& file : files)
        EXPECT_LE(file.size(), platform::kLogFileBytes) << file.fileName().toStdString();
}

} // namespace
