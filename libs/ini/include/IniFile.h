#pragma once
// One INI file in memory: read any number of keys from one parse, set keys, and write the file
// back once. The C functions of libini.h are this class used for one key at a time.
// Not for concurrent writers of one file: each writer replaces the whole file.
#include "IniParser.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ini {

// Results of the typed reads; the values are those SearchCfg returns.
enum ReadResult : int {
    kReadFound = 1,
    kReadAbsent = 0,    // no such file, section or key
    kReadBadCall = -1,  // a missing argument or an unknown type
    kReadUnusable = -2, // the key is there but its value is no number or does not fit
};

class IniFile {
public:
    // Reads and parses the file; nullopt when it cannot be read.
    static std::optional<IniFile> load(const std::string& path);

    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;
    const std::vector<std::string>& sectionNames() const { return m_content.sectionNames(); }

    // Typed reads. The destination is written only when the result is kReadFound.
    ReadResult readInt(std::string_view section, std::string_view key, int32_t* out) const;
    ReadResult readDouble(std::string_view section, std::string_view key, double* out) const;
    // Copies the value NUL-terminated; a value that needs more than `capacity` bytes with its
    // terminator is refused (kReadUnusable), never cut.
    ReadResult readText(std::string_view section, std::string_view key, char* destination,
                        size_t capacity) const;

    // Sets the key in memory, keeping the rest of the text as it is (see IniTextEditor.h).
    // Blanks around the value are dropped, as reading would drop them. Refuses (returns false,
    // changes nothing) an edit that would not read back as exactly this key and value, for
    // example a value with a line break or a key holding '='.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);

    // Writes the text back to the file atomically. Returns false when that failed.
    bool save() const;

private:
    IniFile(std::string path, std::string text);

    std::string m_path;
    std::string m_text;
    IniContent m_content;
};

} // namespace ini
