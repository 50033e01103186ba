#include "IniParser.h"

// SimpleIni is used on bytes as they are (no character-set conversion); Debian's header holds
// the implementation only when asked for it, in this one translation unit.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace ini {

std::string foldCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

std::string_view withoutBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<std::string_view> IniContent::value(std::string_view section,
                                                  std::string_view key) const {
    const auto keys = m_sections.find(foldCase(section));
    if (keys == m_sections.end()) {
        return std::nullopt;
    }
    const auto entry = keys->second.find(foldCase(key));
    if (entry == keys->second.end()) {
        return std::nullopt;
    }
    return std::string_view(entry->second);
}

IniContent parseIni(std::string_view text) {
    IniContent content;
    CSimpleIniA parser(/*isUtf8*/ true, /*multiKey*/ false, /*multiLine*/ false);
    if (parser.LoadData(text.data(), text.size()) != SI_OK) {
        return content;
    }
    CSimpleIniA::TNamesDepend sections;
    parser.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& section : sections) {
        const CSimpleIniA::TKeyVal* entries = parser.GetSection(section.pItem);
        if (entries == nullptr) {
            continue;
        }
        if (*section.pItem != '\0') { // keys above the first "[name]" line are not a section
            content.m_sectionNames.emplace_back(section.pItem);
        }
        IniContent::Keys& keys = content.m_sections[foldCase(section.pItem)];
        for (const auto& [key, value] : *entries) {
            keys[foldCase(key.pItem)] = value;
        }
    }
    return content;
}

} // namespace ini
