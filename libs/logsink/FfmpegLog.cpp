#include "logsink/FfmpegLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

namespace logsink {

namespace {

// A line this long without a line feed is written as it is.
constexpr size_t kLongestPendingLine = 8192;

void writeLines(std::string& pending, Level level) {
    size_t lineEnd = 0;
    while ((lineEnd = pending.find('\n')) != std::string::npos) {
        std::string_view line(pending.data(), lineEnd);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            write(level, line);
        pending.erase(0, lineEnd + 1);
    }
    if (pending.size() > kLongestPendingLine) {
        write(level, pending);
        pending.clear();
    }
}

void ffmpegLogCallback(void* context, int avLevel, const char* format, va_list arguments) {
    if (avLevel > av_log_get_level())
        return;
    // Each thread builds its own lines: a dump from the player's read thread never mixes with a
    // decoder's warning from another thread.
    thread_local std::string pending;
    thread_local int printPrefix = 1;
    char buffer[1024];
    const int prefixBefore = printPrefix;
    va_list copy;
    va_copy(copy, arguments);
    const int needed =
        av_log_format_line2(context, avLevel, format, copy, buffer, sizeof buffer, &printPrefix);
    va_end(copy);
    if (needed < 0)
        return;
    if (size_t(needed) < sizeof buffer) {
        pending.append(buffer, size_t(needed));
    } else {
        std::vector<char> large(size_t(needed) + 1);
        printPrefix = prefixBefore; // the cut-off first attempt must not decide it
        va_copy(copy, arguments);
        av_log_format_line2(context, avLevel, format, copy, large.data(), int(large.size()),
                            &printPrefix);
        va_end(copy);
        pending.append(large.data(), size_t(needed));
    }
    writeLines(pending, levelOfFfmpegMessage(avLevel));
}

} // namespace

Level levelOfFfmpegMessage(int avLevel) {
    if (avLevel <= AV_LOG_ERROR)
        return Level::Error;
    if (avLevel <= AV_LOG_WARNING)
        return Level::Warning;
    if (avLevel <= AV_LOG_INFO)
        return Level::Debug;
    return Level::Trace;
}

void routeFfmpegLogToSink() {
    static std::once_flag installed;
    std::call_once(installed, [] { av_log_set_callback(ffmpegLogCallback); });
}

} // namespace logsink
