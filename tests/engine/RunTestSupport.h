#pragma once
// Shared by the run tests: a GUI-thread application object for queued work, and conversion
// tasks made straight from a fixture (H.264 + AAC into an output folder), and a test fixture
// with both and a temporary output folder.
#include "ConversionOption.h"
#include "EncodingTask.h"
#include "FfmpegThreadDelegate.h"
#include "Fixtures.h"
#include "TempHome.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace runtest {

// The test's thread becomes the GUI thread: platform::runOnMain queues to it.
class GuiThread {
public:
    GuiThread() : m_app(m_argc, m_argv) {}
    // Runs the event loop until done() holds; false when it still does not after a minute
    // (a hang guard, not a speed check).
    bool runUntil(const std::function<bool()>& done) {
        QTimer poll;
        QEventLoop loop;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        bool timedOut = false;
        QTimer::singleShot(60000, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        poll.start(10);
        if (!done())
            loop.exec();
        return !timedOut || done();
    }

    // Lets queued work run for a while (to show that something does not happen meanwhile).
    void runFor(int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    int m_argc = 1;
    char m_name[16] = "engine_tests";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication m_app;
};

inline std::shared_ptr<EncodingTask> makeTask(const std::string& input, const std::string& output,
                                              const char* videoCodec = "libx264",
                                              const char* preset = "-preset ultrafast") {
    auto task = std::make_shared<EncodingTask>();
    task->setFullName(QString::fromStdString(input));
    task->setOutputName(QString::fromStdString(output));
    task->setDbDuration(fixtures::probeDuration(input));
    task->setHasAudioTrack(true);
    ConversionOption option{};
    std::strcpy(option.cVideoCodec, videoCodec);
    std::strcpy(option.cAudioCodec, "aac");
    std::strcpy(option.Para, preset);
    option.nVideoDefaultBitRate = 500;
    option.nAspect = 4;
    task->setOutputOption(&option);
    return task;
}

// A delegate that counts the run's ends and ignores the media-library and DVD calls.
class EndCounter : public FfmpegThreadDelegate {
public:
    void sendFileToiTunes(const QString&) override {}
    void addFileToDVDMpegList(const QString&) override {}
    void conversionEnd() override { ++ends; }

    std::atomic<int> ends{0};
};

class RunTest : public ::testing::Test {
protected:
    std::string out(const std::string& name) const { return m_home.path() + "/" + name; }
    // A job slow enough to be caught between two progress reports.
    std::shared_ptr<EncodingTask> slowTask(const std::string& name) {
        return makeTask(fixtures::videoWithAudio(20.0), out(name), "libx264", "-preset veryslow");
    }

    GuiThread m_gui;
    fixtures::TempHome m_home;
};

} // namespace runtest
