#pragma once
// Sets one key in INI text while keeping every other byte as it was: comments, blank lines,
// unknown lines, spacing, letter case of names, line ends and a byte-order mark. The edit only
// places text; IniFile checks the result by reading it back.
#include <string>
#include <string_view>

namespace ini {

// Returns `text` with `key` of `section` set to `value`:
// - the key's value is replaced in place where the key exists (its last line counts, as for
//   reading); the key name, its spacing and the line end stay;
// - otherwise "key=value" is added after the last entry of the section (its last occurrence);
// - otherwise "[section]" and "key=value" are added at the end of the text.
// New lines use the text's own line end ("\r\n" when its first line ends so, else "\n").
std::string setIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

} // namespace ini
