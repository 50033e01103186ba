#pragma once
// The log file sink: rolls the file when the next entry would make it larger than maxBytes, or
// when it has been written for maxAge, keeping filesKept files in all (name.log, name.1.log,
// ...). The clock is a parameter so the age roll can be tested.
#include <spdlog/details/file_helper.h>
#include <spdlog/sinks/base_sink.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

namespace platform {

class RollingLogSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    RollingLogSink(std::string path, size_t maxBytes, int filesKept, std::chrono::seconds maxAge,
                   Clock clock = &std::chrono::system_clock::now);

    // The file of index n: 0 is the current one, "name.n.log" the older ones.
    std::string fileName(int index) const;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override;

private:
    void roll();

    const std::string m_path;
    const size_t m_maxBytes;
    const int m_filesKept;
    const std::chrono::seconds m_maxAge;
    const Clock m_clock;
    spdlog::details::file_helper m_file;
    size_t m_size = 0;
    std::chrono::system_clock::time_point m_openedAt;
};

} // namespace platform
