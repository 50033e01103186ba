/*
 * Hands each log entry to one process-wide sink, held in an atomic pointer so that it can be
 * replaced while other threads write. Null is swapped for the standard error writer on storing, so
 * write() can call without a check.
 */
#include "logsink/LogSink.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace logsink {

namespace {

std::mutex g_standardErrorLock; // one entry per line, whole, from any thread

void toStandardError(Level level, std::string_view text) {
    static constexpr const char* kNames[] = {"trace", "debug", "info", "warning", "error"};
    if (level < Level::Info)
        return;
    const std::lock_guard lock(g_standardErrorLock);
    // The precision bounds the output, as a string_view need not end in NUL.
    std::fprintf(stderr, "[%s] %.*s\n", kNames[int(level)], int(text.size()), text.data());
}

std::atomic<Sink> g_sink{&toStandardError};

} // namespace

void setSink(Sink sink) {
    g_sink.store(sink ? sink : &toStandardError);
}

void write(Level level, std::string_view text) {
    g_sink.load()(level, text);
}

} // namespace logsink
