#pragma once
// The one way work comes back to the GUI thread.
#include <functional>

namespace platform {

// Queues fn to the thread of the application object and returns at once. Without an
// application object there is no event loop to queue to, so fn runs on the calling thread.
void runOnMain(std::function<void()> fn);
// Runs fn on the GUI thread and waits for it to finish; runs it directly when called on the
// GUI thread (or when there is no application object). Never call it while holding a lock the
// GUI thread may wait for.
void runOnMainAndWait(const std::function<void()>& fn);
// True on the thread of the application object (and when there is none).
bool isMainThread();

} // namespace platform
