#include "MainThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

TEST(MainThread, WorkFromAWorkerRunsOnTheGuiThread) {
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QThread* const gui = QThread::currentThread();

    std::atomic<QThread*> queuedRanOn{nullptr};
    std::atomic<QThread*> waitedRanOn{nullptr};
    std::atomic<bool> waitReturnedAfterRun{false};
    std::thread worker([&] {
        platform::runOnMain([&] { queuedRanOn = QThread::currentThread(); });
        int value = 0;
        platform::runOnMainAndWait([&] {
            waitedRanOn = QThread::currentThread();
            value = 7;
        });
        // runOnMainAndWait returns only after the work is done.
        waitReturnedAfterRun = value == 7;
        platform::runOnMain([] { QCoreApplication::quit(); });
    });
    QTimer::singleShot(5000, &app, [] { QCoreApplication::exit(1); }); // never hang the suite
    EXPECT_EQ(app.exec(), 0);
    worker.join();
    EXPECT_EQ(queuedRanOn.load(), gui);
    EXPECT_EQ(waitedRanOn.load(), gui);
    EXPECT_TRUE(waitReturnedAfterRun);

    // On the GUI thread, waiting work runs at once and queued work waits for the loop.
    bool direct = false;
    platform::runOnMainAndWait([&] { direct = true; });
    EXPECT_TRUE(direct);
    bool queued = false;
    platform::runOnMain([&] { queued = true; });
    EXPECT_FALSE(queued);
    QCoreApplication::processEvents();
    EXPECT_TRUE(queued);
}

} // namespace
