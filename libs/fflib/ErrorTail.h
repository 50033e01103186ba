#pragma once
// Keeps the last lines ffmpeg wrote to its error stream, tidied for the user: the
// "[libx264 @ 0x55d0...]" context becomes "libx264: " and the "file:" we put before paths goes.
#include <deque>
#include <string>
#include <string_view>

namespace fflib {

class ErrorTail {
public:
    explicit ErrorTail(size_t maxLines) : m_maxLines(maxLines) {}

    void feed(std::string_view bytes);
    // The kept lines (and an unfinished last line), joined with "\n"; "" when there are none.
    std::string message() const;

private:
    void keepLine(std::string line);

    size_t m_maxLines = 0;
    std::deque<std::string> m_lines;
    std::string m_partialLine;
};

} // namespace fflib
