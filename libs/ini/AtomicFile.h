#pragma once
// Whole-file reads and crash-safe replacement of a file's contents.
#include <optional>
#include <string>
#include <string_view>

namespace ini {

// The file's bytes; nullopt when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);

// Replaces the contents of the existing file `path` (a symbolic link is followed) so that a
// reader or a crash sees either the old or the new contents, never a mix: the new text goes
// to a temporary file beside it, is flushed to disk, and is renamed over the old one. The file
// keeps its permission bits. Returns false, leaving the file as it was, on any failure.
bool replaceFileContents(const std::string& path, std::string_view contents);

} // namespace ini
