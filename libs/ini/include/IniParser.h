#pragma once
// The one reading of INI text, done by SimpleIni: sections in "[name]" lines, "key = value"
// lines below them, comment lines starting with ';' or '#'. Section and key names match
// regardless of ASCII letter case; a value runs to the end of its line with surrounding blanks
// removed, so '=' and ';' inside a value are part of it. A UTF-8 byte-order mark and CRLF line
// ends are accepted. A section named twice is one section; a key given twice keeps its last value.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ini {

class IniContent {
public:
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;
    // Section names as first written in the file, in file order.
    const std::vector<std::string>& sectionNames() const { return m_sectionNames; }

private:
    friend IniContent parseIni(std::string_view text);
    using Keys = std::map<std::string, std::string>; // lower-cased key -> value
    std::map<std::string, Keys> m_sections;          // lower-cased section -> keys
    std::vector<std::string> m_sectionNames;
};

IniContent parseIni(std::string_view text);

// ASCII lower case, the folding used for section and key names.
std::string foldCase(std::string_view name);

// `text` without the blanks (spaces and tabs) around it, as names and values are read.
std::string_view withoutBlanks(std::string_view text);

} // namespace ini
