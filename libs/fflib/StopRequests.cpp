#include "StopRequests.h"

#include "fflib.h"

#include <mutex>

extern "C" {
volatile int nBreakConverting = 0;
}

namespace fflib {

namespace {
// Guards the swap of the flag together with the generation step, so a job that starts while
// another one is consuming a request never records the generation from before that request.
std::mutex g_generationMutex;
std::uint64_t g_stopGeneration = 0;
} // namespace

std::uint64_t observeStopGeneration() {
    // The flag is a plain int in the public header; the builtin makes the swap atomic against
    // writers that do not take the lock.
    int* flag = const_cast<int*>(&nBreakConverting);
    std::lock_guard<std::mutex> lock(g_generationMutex);
    if (__atomic_exchange_n(flag, 0, __ATOMIC_ACQ_REL) != 0)
        ++g_stopGeneration;
    return g_stopGeneration;
}

} // namespace fflib
