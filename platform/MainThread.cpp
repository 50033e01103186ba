#include "MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <mutex>

namespace platform {

namespace {

// Qt's event queue hands work over under a lock of its own that a thread sanitizer cannot see.
// The work travels through a holder made and emptied under this lock instead, so what the
// posting thread wrote before posting is visibly ordered before the work runs.
std::mutex handoffLock;

struct Handoff {
    std::function<void()> fn;
};

} // namespace

bool isMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void runOnMain(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        fn();
        return;
    }
    // Owned by the queued call alone, which frees it on the GUI thread (a call never delivered
    // because the application ended leaves it behind).
    Handoff* handoff = nullptr;
    {
        const std::lock_guard guard(handoffLock);
        handoff = new Handoff{std::move(fn)};
    }
    QMetaObject::invokeMethod(
        app,
        [handoff] {
            std::function<void()> work;
            {
                const std::lock_guard guard(handoffLock);
                work = std::move(handoff->fn);
                delete handoff;
            }
            work();
        },
        Qt::QueuedConnection);
}

void runOnMainAndWait(const std::function<void()>& fn) {
    if (isMainThread()) {
        fn();
        return;
    }
    // Queued like runOnMain and waited for here, under locks a thread sanitizer sees (Qt's own
    // blocking call waits on a semaphore it cannot see). The GUI thread signals while holding
    // the lock, so this frame cannot end while it still touches the waiter.
    struct Waiter {
        std::mutex lock;
        std::condition_variable wake;
        bool done = false;
    } waiter;
    runOnMain([&fn, &waiter] {
        fn();
        const std::lock_guard guard(waiter.lock);
        waiter.done = true;
        waiter.wake.notify_one();
    });
    std::unique_lock guard(waiter.lock);
    waiter.wake.wait(guard, [&waiter] { return waiter.done; });
}

} // namespace platform
