// The log entry point for code without Qt, and FFmpeg's messages routed into it.
#include "logsink/LogSink.h"
#include "logsink/FfmpegLog.h"

#include "FfmpegHandles.h"
#include "Fixtures.h"
#include "TempDir.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using logsink::Level;

namespace {

using Entry = std::pair<Level, std::string>;

// Checks where log text ends up. The CapturedLog tests install capture() as the sink and route
// FFmpeg into it, so av_log() calls end as level and text pairs in g_entries, which entries()
// copies out for comparison. g_entriesLock guards that vector because lines may be logged from two
// threads. standardErrorOf() swaps descriptor 2 for a file to show what still gets printed there.
// The last test needs no sink installed, which TearDown() leaves behind.
std::mutex g_entriesLock;
std::vector<Entry> g_entries;

void capture(Level level, std::string_view text) {
    const std::lock_guard lock(g_entriesLock);
    g_entries.emplace_back(level, std::string(text));
}

// Installs the capturing sink (and the FFmpeg route) for one test.
class CapturedLog : public testing::Test {
protected:
    void SetUp() override {
        // Entries left by an earlier test in the same process would shift the expected lists.
        g_entries.clear();
        logsink::setSink(&capture);
        logsink::routeFfmpegLogToSink();
    }
    // Left installed, the capture would swallow what the test without a sink expects on standard
    // error.
    void TearDown() override { logsink::setSink(nullptr); }
    static std::vector<Entry> entries() {
        const std::lock_guard lock(g_entriesLock);
        return g_entries;
    }
};

// What `work` writes on standard error (fd 2), with the real stream put back afterwards.
std::string standardErrorOf(const std::function<void()>& work) {
    fixtures::TempDir dir("qk-logsink");
    const std::string path = dir.file("stderr");
    // Text already buffered must reach the real stream, not the file.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Replacing the descriptor itself catches stdio output and direct writes to fd 2 alike.
    dup2(file, STDERR_FILENO);
    close(file);
    work();
    // Must come before fd 2 is put back, or buffered output of the work would miss the file.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(CapturedLog, FfmpegMessagesBecomeOneEntryPerLineAtTheirLevel) {
    av_log(nullptr, AV_LOG_INFO, "Input #0, %s, from '%s':\n", "wav", "a.wav");
    // The next three calls carry one newline between them, so they must be held back and joined
    // into a single entry.
    av_log(nullptr, AV_LOG_INFO, "  Duration: ");
    av_log(nullptr, AV_LOG_INFO, "%02d:%02d:%02d.%02d", 0, 0, 1, 50);
    av_log(nullptr, AV_LOG_INFO, ", bitrate: %d kb/s\n", 1411);
    // The reverse case: one call with two newlines gives two entries, both at the level of the
    // call.
    av_log(nullptr, AV_LOG_WARNING, "two\nlines\n");
    av_log(nullptr, AV_LOG_ERROR, "broken packet\n");
    av_log(nullptr, AV_LOG_DEBUG, "below the FFmpeg level: dropped\n");
    const std::vector<Entry> expected = {
        {Level::Debug, "Input #0, wav, from 'a.wav':"},
        {Level::Debug, "  Duration: 00:00:01.50, bitrate: 1411 kb/s"},
        {Level::Warning, "two"},
        {Level::Warning, "lines"},
        {Level::Error, "broken packet"},
    };
    EXPECT_EQ(entries(), expected);
}

// step forces the order: the first thread writes half a line and sets 1, the second writes a whole
// line and sets 2, then the first finishes. With one shared line buffer the halves would be torn
// apart.
TEST_F(CapturedLog, LinesBuiltOnTwoThreadsDoNotMix) {
    std::mutex lock;
    std::condition_variable changed;
    int step = 0;
    auto waitFor = [&](int wanted) {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return step == wanted; });
    };
    auto advance = [&] {
        const std::lock_guard guard(lock);
        ++step;
        changed.notify_all();
    };
    std::thread first([&] {
        av_log(nullptr, AV_LOG_INFO, "first half, ");
        advance();
        waitFor(2);
        av_log(nullptr, AV_LOG_INFO, "second half\n");
    });
    std::thread second([&] {
        waitFor(1);
        av_log(nullptr, AV_LOG_INFO, "another thread's line\n");
        advance();
    });
    first.join();
    second.join();
    // Entries come in the order their lines were completed, so the line begun first is logged
    // last.
    const std::vector<Entry> expected = {{Level::Debug, "another thread's line"},
                                         {Level::Debug, "first half, second half"}};
    EXPECT_EQ(entries(), expected);
}

// The player dumps the format of every file it opens; that dump belongs in the log.
TEST_F(CapturedLog, AFormatDumpGoesToTheLogAndNotToStandardError) {
    const std::string wav = fixtures::audioOnly(1.0);
    const std::string printed = standardErrorOf([&] {
        const auto input = ff::openLocalInput(wav);
        // A failed ASSERT leaves just this lambda; the test goes on, and the size check below then
        // stops it.
        ASSERT_TRUE(input);
        av_dump_format(input.get(), 0, wav.c_str(), 0);
    });
    EXPECT_EQ(printed, "");
    const std::vector<Entry> logged = entries();
    ASSERT_GE(logged.size(), 3u);
    EXPECT_EQ(logged[0].second, "Input #0, wav, from '" + wav + "':");
    for (const Entry& entry : logged) {
        EXPECT_EQ(entry.first, Level::Debug) << entry.second;
        EXPECT_EQ(entry.second.find('\n'), std::string::npos) << entry.second;
    }
}

// A plain TEST, so the fixture does not install the capture.
TEST(LogSink, WithoutASinkEntriesFromInfoUpGoToStandardError) {
    const std::string printed = standardErrorOf([] {
        logsink::debug("not shown");
        logsink::info("shown");
        logsink::error("also shown");
    });
    EXPECT_EQ(printed, "[info] shown\n[error] also shown\n");
}

} // namespace
