#pragma once
// Which clip paths a project may name: they go into filter graphs and file records, so only
// absolute paths of existing regular files that fit a record's FileName are accepted.
#include <string>

namespace slideshow {

class ClipPath {
public:
    static constexpr size_t kMaxBytes = 511; // FileName holds 512 bytes with the NUL

    // Form only: absolute, UTF-8, no NUL byte, fits FileName. No protocol can pass ("http:",
    // "file:").
    static bool wellFormed(const std::string& path);
    // Well formed and naming a regular file (symbolic links followed) at this moment.
    static bool acceptable(const std::string& path);
    // Writes `path` into a record's FileName. A path that does not fit leaves it empty (a cut
    // path would name another file) and gives false.
    static bool copyTo(const std::string& path, char (&fileName)[kMaxBytes + 1]);
};

} // namespace slideshow
