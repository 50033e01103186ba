/*
 * Writes log lines to a file and starts a new one when the current file would grow too large or
 * has been open too long. Older files move up one number and the oldest is dropped.
 */
#include "RollingLogSink.h"

#include <spdlog/sinks/rotating_file_sink.h>

#include <cstdio>
#include <filesystem>

namespace platform {

// At least one file is kept, so the highest index used in roll() is never negative.
RollingLogSink::RollingLogSink(std::string path, size_t maxBytes, int filesKept,
                               std::chrono::seconds maxAge, Clock clock)
    : m_path(std::move(path)), m_maxBytes(maxBytes), m_filesKept(filesKept < 1 ? 1 : filesKept),
      m_maxAge(maxAge), m_clock(std::move(clock)) {
    // Opened for appending, so the size starts from what an earlier run left, while the age counts
    // from this opening.
    m_file.open(m_path, false);
    m_size = m_file.size();
    m_openedAt = m_clock();
}

std::string RollingLogSink::fileName(int index) const {
    return spdlog::sinks::rotating_file_sink_mt::calc_filename(m_path, size_t(index));
}

void RollingLogSink::sink_it_(const spdlog::details::log_msg& message) {
    spdlog::memory_buf_t formatted;
    formatter_->format(message, formatted);
    // With a limit of 100, 90 bytes held and 20 to come, it rolls first. An empty file takes even
    // an oversized line, which rolling could not help.
    const bool tooBig = m_size > 0 && m_size + formatted.size() > m_maxBytes;
    const bool tooOld = m_clock() - m_openedAt >= m_maxAge;
    if (tooBig || tooOld)
        roll();
    m_file.write(formatted);
    m_size += formatted.size();
}

void RollingLogSink::flush_() {
    m_file.flush();
}

void RollingLogSink::roll() {
    m_file.close();
    std::error_code ignored;
    std::filesystem::remove(fileName(m_filesKept - 1), ignored);
    // Goes from the highest number down so no file is overwritten before it has moved: with 3
    // kept, 2 is removed, 1 becomes 2, then 0 becomes 1.
    for (int index = m_filesKept - 1; index > 0; --index)
        std::filesystem::rename(fileName(index - 1), fileName(index), ignored);
    m_file.open(m_path, true);
    m_size = 0;
    m_openedAt = m_clock();
}

} // namespace platform
