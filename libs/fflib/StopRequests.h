#pragma once
// Who clears nBreakConverting. Writers set it to 1 to stop every job running at that moment. The
// first job that sees the 1 swaps it back to 0 and advances a process-wide stop generation; each
// job stops once the generation differs from the one it started under. A job consumes a pending 1
// before it records its generation, so a job started after a stop runs normally, and writing 0
// never cancels anything.
#include <cstdint>

namespace fflib {

// Consumes a pending stop request (if any) and returns the current stop generation.
std::uint64_t observeStopGeneration();

// True when a stop was requested after `startGeneration` was observed.
inline bool stopRequestedSince(std::uint64_t startGeneration) {
    return observeStopGeneration() != startGeneration;
}

} // namespace fflib
