/*
 * Sends entries through the logging front end and inspects the files left on disk. One test writes
 * enough to force rolling and checks the number and size of the files; the other checks that three
 * foreign sources arrive in the same file with their levels translated.
 */
#include "Log.h"
#include "TempHome.h"
#include "logsink/FfmpegLog.h"
#include "logsink/LogSink.h"

extern "C" {
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <string>

namespace {

TEST(Log, FileLogRollsAtOneMebibyteAndKeepsFourFiles) {
    fixtures::TempHome home;
    const QString folder = QString::fromStdString(home.path()) + "/logs";
    ASSERT_TRUE(platform::startFileLog(folder));
    const std::string line(1000, 'x');
    // At one mebibyte a file this fills more than five files, so the count below holds only if old
    // ones are dropped.
    for (int i = 0; i < 6000; ++i) // about 6 MB
        platform::logInfo(line);
    platform::logVerbose("last entry");
    // Every plain file in the folder is counted, so a stray one would fail the test too.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    EXPECT_EQ(files.size(), platform::kLogFilesKept);
    for (const QFileInfo& file : files)
        EXPECT_LE(file.size(), platform::kLogFileBytes) << file.fileName().toStdString();
}

// The libraries without Qt, FFmpeg and Qt itself all end up in the one rolling file.
TEST(Log, LibraryFfmpegAndQtMessagesReachTheLogFile) {
    fixtures::TempHome home;
    const QString folder = QString::fromStdString(home.path()) + "/logs";
    platform::installLibraryLogging();
    logsink::routeFfmpegLogToSink(); // as the tools library does once it is loaded
    ASSERT_TRUE(platform::startFileLog(folder));
    logsink::warning("conversion library: job failed");
    // FFmpeg's info level is expected as [debug] in the file, with the %s already filled in.
    av_log(nullptr, AV_LOG_INFO, "Input #0, matroska,webm, from '%s':\n", "clip.mkv");
    qWarning("a shader did not compile");
    platform::logVerbose("flush marker");
    QFile file(folder + "/Quillomar Kinetta.log");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (const char* expected : {"[warning] conversion library: job failed",
                                 "[debug] Input #0, matroska,webm, from 'clip.mkv':",
                                 "[warning] a shader did not compile"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
}

} // namespace
