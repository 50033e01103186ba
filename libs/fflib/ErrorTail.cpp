/*
 * Collects error output that arrives in arbitrary pieces and condenses it into a short message.
 * Bytes gather in one partial line until a newline completes it; the line is then tidied and
 * pushed into a queue that drops its oldest entry. The message is built from copies, so it can be
 * asked for at any time without disturbing later input.
 */
#include "ErrorTail.h"

namespace fflib {

namespace {

std::string tidy(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    // "[name @ 0x1234abcd] text" -> "name: text"
    if (line.size() > 2 && line[0] == '[') {
        const size_t at = line.find(" @ 0x");
        const size_t close = line.find("] ");
        // For "[aac @ 0x1f] bad", at is 4 and the result is "aac: bad".
        if (at != std::string::npos && close != std::string::npos && at < close)
            line = line.substr(1, at - 1) + ": " + line.substr(close + 2);
    }
    // Only absolute paths match; erasing five characters keeps the slash.
    for (size_t pos = 0; (pos = line.find("file:/", pos)) != std::string::npos;)
        line.erase(pos, 5);
    return line;
}

} // namespace

void ErrorTail::feed(std::string_view bytes) {
    size_t newline = 0;
    while ((newline = bytes.find('\n')) != std::string_view::npos) {
        m_partialLine.append(bytes.substr(0, newline));
        keepLine(std::move(m_partialLine));
        // A moved-from string has unspecified content, so it is emptied explicitly.
        m_partialLine.clear();
        bytes.remove_prefix(newline + 1);
    }
    m_partialLine.append(bytes);
    if (m_partialLine.size() > 4096) // a runaway line without an end
        m_partialLine.resize(4096);
}

void ErrorTail::keepLine(std::string line) {
    line = tidy(std::move(line));
    if (line.empty())
        return;
    m_lines.push_back(std::move(line));
    while (m_lines.size() > m_maxLines)
        m_lines.pop_front();
}

std::string ErrorTail::message() const {
    std::deque<std::string> lines = m_lines;
    const std::string last = tidy(m_partialLine);
    if (!last.empty()) {
        lines.push_back(last);
        if (lines.size() > m_maxLines)
            lines.pop_front();
    }
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

} // namespace fflib
