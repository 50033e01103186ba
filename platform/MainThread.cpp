#include "MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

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
    // The hand-off lock taken on both sides, before and after the work: the same visible order
    // both ways.
    { const std::lock_guard guard(handoffLock); }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&fn] {
            { const std::lock_guard guard(handoffLock); }
            fn();
            const std::lock_guard guard(handoffLock);
        },
        Qt::BlockingQueuedConnection);
    const std::lock_guard guard(handoffLock);
}

} // namespace platform
