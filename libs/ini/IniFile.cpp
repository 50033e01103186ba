/*
 * Holds an ini file as text and as parsed content, which must describe the same state. Lookups use
 * the parsed content; edits change the text and parse it again, so what the parser does not keep,
 * such as comments, survives. Edits stay in memory until save writes the text back.
 */
#include "IniFile.h"

#include "AtomicFile.h"
#include "IniTextEditor.h"
#include "NumberText.h"

#include <cstring>

namespace ini {
// The content is parsed from the member because the parameter has been moved from by then, so
// m_text must be declared before m_content.
IniFile::IniFile(std::string path, std::string text)
    : m_path(std::move(path)), m_text(std::move(text)), m_content(parseIni(m_text)) {}

std::optional<IniFile> IniFile::load(const std::string& path) {
    std::optional<std::string> text = readWholeFile(path);
    if (!text) {
        return std::nullopt;
    }
    return IniFile(path, std::move(*text));
}

std::optional<std::string_view> IniFile::value(std::string_view section,
                                               std::string_view key) const {
    return m_content.value(section, key);
}

// The output is written just for kReadFound, so a default placed there beforehand survives an
// absent or unusable value.
ReadResult IniFile::readInt(std::string_view section, std::string_view key, int32_t* out) const {
    const auto text = value(section, key);
    if (!text) {
        return kReadAbsent;
    }
    const auto number = numbertext::parseInt32(*text);
    if (!number) {
        return kReadUnusable;
    }
    *out = *number;
    return kReadFound;
}

ReadResult IniFile::readDouble(std::string_view section, std::string_view key, double* out) const {
    const auto text = value(section, key);
    if (!text) {
        return kReadAbsent;
    }
    const auto number = numbertext::parseDouble(*text);
    if (!number) {
        return kReadUnusable;
    }
    *out = *number;
    return kReadFound;
}

ReadResult IniFile::readText(std::string_view section, std::string_view key, char* destination,
                             size_t capacity) const {
    const auto text = value(section, key);
    if (!text) {
        return kReadAbsent;
    }
    // One byte is kept for the NUL: a capacity of 8 takes 7 characters, and longer text is
    // refused, not cut.
    if (text->size() >= capacity) {
        return kReadUnusable;
    }
    std::memcpy(destination, text->data(), text->size());
    destination[text->size()] = '\0';
    return kReadFound;
}

bool IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || key.empty()) {
        return false;
    }
    // Blanks around a value do not survive parsing, so they are removed before the comparison
    // below.
    value = withoutBlanks(value);
    std::string edited = setIniValue(m_text, section, key, value);
    IniContent reread = parseIni(edited);
    const auto stored = reread.value(section, key);
    // Reading the edit back catches text that changes the file's structure: the value "a\nb" would
    // come back as "a", so it is refused and the old state stays.
    if (!stored || *stored != value || reread.sectionNames().size() < sectionNames().size()) {
        return false;
    }
    m_text = std::move(edited);
    m_content = std::move(reread);
    return true;
}

bool IniFile::save() const {
    return replaceFileContents(m_path, m_text);
}

} // namespace ini
