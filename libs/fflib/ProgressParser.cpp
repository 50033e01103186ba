/*
 * Cuts a byte stream that arrives in arbitrary chunks into lines and keeps the furthest output
 * time and the end mark found in them. feed passes each finished line to readLine, and an
 * unfinished tail waits in m_partialLine for the next call.
 */
#include "ProgressParser.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace fflib {

int ProgressParser::feed(std::string_view bytes) {
    int blocks = 0;
    size_t newline = 0;
    while ((newline = bytes.find('\n')) != std::string_view::npos) {
        // A line held entirely in this chunk is read in place; "progr" followed later by
        // "ess=end\n" is joined in the buffer first.
        if (m_partialLine.empty()) {
            readLine(bytes.substr(0, newline), blocks);
        } else {
            m_partialLine.append(bytes.substr(0, newline));
            readLine(m_partialLine, blocks);
            m_partialLine.clear();
        }
        bytes.remove_prefix(newline + 1);
    }
    m_partialLine.append(bytes);
    return blocks;
}

void ProgressParser::readLine(std::string_view line, int& blocks) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    // ffmpeg writes the time in microseconds under both names ("N/A" before the first frame).
    if (key == "out_time_us" || key == "out_time_ms") {
        int64_t microseconds = 0;
        const auto [end, ec] =
            std::from_chars(value.data(), value.data() + value.size(), microseconds);
        // The whole value must parse as a number, so "N/A" leaves the time unchanged; 2500000
        // gives 2.5 seconds.
        if (ec == std::errc() && end == value.data() + value.size())
            m_secondsDone = std::max(m_secondsDone, double(microseconds) / 1e6);
    } else if (key == "progress") {
        ++blocks; // "progress=continue" or, for the last block, "progress=end"
        if (value == "end")
            m_ended = true;
    }
}

} // namespace fflib
