/*
 * Sets one value in ini text while leaving the other lines byte for byte as they were. The text is
 * split into lines, and one pass finds the key's line and the section's last header or entry. The
 * result then takes one of three forms: the value replaced in place, a new entry added to the
 * section, or a new section at the end. Nothing is checked here about whether the result parses
 * back to the same value; the caller has to do that.
 */
#include "IniTextEditor.h"

#include "IniParser.h"

#include <optional>
#include <vector>

namespace ini {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

struct Line {
    size_t begin = 0;      // first byte of the line
    size_t contentEnd = 0; // first byte of the line end
    size_t end = 0;        // first byte after the line end
};

// The lines cover the text without gaps, so pieces cut at their offsets join up again exactly.
// "a\r\nb" gives begin, contentEnd and end of 0, 1, 3 and then 3, 4, 4.
std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        Line line;
        line.begin = pos;
        while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') {
            ++pos;
        }
        line.contentEnd = pos;
        // CR, LF and CR LF each end one line; taking CR first keeps the pair together.
        if (pos < text.size() && text[pos] == '\r') {
            ++pos;
        }
        if (pos < text.size() && text[pos] == '\n') {
            ++pos;
        }
        line.end = pos;
        lines.push_back(line);
    }
    return lines;
}

// The first line end decides the style for added lines; text without one, or with a lone CR first,
// gets "\n".
std::string_view lineEndOf(std::string_view text) {
    const size_t first = text.find_first_of("\r\n");
    if (first != std::string_view::npos && text.substr(first, 2) == "\r\n") {
        return "\r\n";
    }
    return "\n";
}

// The name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> sectionHeader(std::string_view content) {
    content = withoutBlanks(content);
    if (content.empty() || content.front() != '[') {
        return std::nullopt;
    }
    const size_t close = content.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return withoutBlanks(content.substr(1, close - 1));
}

// For a "key = value" line: the key and the offset within the line where the value starts.
struct Entry {
    std::string_view key;
    size_t valueOffset = 0;
};

// Comments, headers, lines without "=" and lines with an empty key are not entries.
std::optional<Entry> keyEntry(std::string_view content) {
    const size_t start = content.find_first_not_of(" \t");
    if (start == std::string_view::npos || content[start] == ';' || content[start] == '#' ||
        content[start] == '[') {
        return std::nullopt;
    }
    const size_t equals = content.find('=', start);
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view key = withoutBlanks(content.substr(start, equals - start));
    if (key.empty()) {
        return std::nullopt;
    }
    // Blanks after "=" belong to the kept part, so "key =  v" has its value at offset 7 and its
    // spacing survives an edit.
    size_t valueOffset = equals + 1;
    while (valueOffset < content.size() && isBlank(content[valueOffset])) {
        ++valueOffset;
    }
    return Entry{key, valueOffset};
}

} // namespace

std::string setIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
    // The byte order mark is set aside so that a header on the first line still starts with "[".
    // All offsets below count from the body, and the mark is put back in front of the result.
    const bool hasMark = text.substr(0, kUtf8Mark.size()) == kUtf8Mark;
    const std::string_view body = hasMark ? text.substr(kUtf8Mark.size()) : text;
    const std::string_view lineEnd = lineEndOf(body);
    // Folded names serve for comparison; a new section or key is written with the caller's
    // spelling.
    const std::string wantedSection = foldCase(section);
    const std::string wantedKey = foldCase(key);

    const std::vector<Line> lines = splitLines(body);
    bool inSection = false;
    std::optional<size_t> keyLine; // last line holding the key in the section
    size_t keyValueOffset = 0;
    std::optional<size_t> sectionTail; // last header or entry line of the section
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view content =
            body.substr(lines[i].begin, lines[i].contentEnd - lines[i].begin);
        if (const auto name = sectionHeader(content)) {
            // Another header ends the section, and a later header with the same name opens it
            // again, so repeated sections are treated as one.
            inSection = foldCase(*name) == wantedSection;
            if (inSection) {
                sectionTail = i;
            }
            continue;
        }
        const auto entry = keyEntry(content);
        if (!inSection || !entry) {
            continue;
        }
        sectionTail = i;
        // A later duplicate overwrites the earlier match, so the last one is edited and the others
        // stay.
        if (foldCase(entry->key) == wantedKey) {
            keyLine = i;
            keyValueOffset = entry->valueOffset;
        }
    }

    std::string result(hasMark ? kUtf8Mark : std::string_view());
    if (keyLine) {
        const Line& line = lines[*keyLine];
        // Everything from the value's start to the line end is replaced, including text after the
        // value: setting 25 turns "speed = 1\r\n" into "speed = 25\r\n".
        result.append(body.substr(0, line.begin + keyValueOffset));
        result.append(value);
        result.append(body.substr(line.contentEnd));
        return result;
    }
    const std::string entryLine = std::string(key) + "=" + std::string(value);
    // The new entry follows the last header or entry, so blank lines and comments before the next
    // section stay where they are.
    if (sectionTail) {
        const Line& line = lines[*sectionTail];
        result.append(body.substr(0, line.end));
        if (line.end == line.contentEnd) { // the last line of the text had no line end
            result.append(lineEnd);
        }
        result.append(entryLine).append(lineEnd);
        result.append(body.substr(line.end));
        return result;
    }
    result.append(body);
    if (!lines.empty()) {
        const Line& last = lines.back();
        if (last.end == last.contentEnd) { // the text had no final line end
            result.append(lineEnd);
        }
        // A last line that is already blank serves as the separator, and empty text gets none.
        if (!withoutBlanks(body.substr(last.begin, last.contentEnd - last.begin)).empty()) {
            result.append(lineEnd); // a blank line before the new section
        }
    }
    result.append("[").append(section).append("]").append(lineEnd);
    result.append(entryLine).append(lineEnd);
    return result;
}

} // namespace ini
