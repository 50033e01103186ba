/*
 * Checks clip paths in two stages, the text first and then the file system, and copies them into
 * fixed-size record fields.
 */
#include "ClipPath.h"

#include <QString>

#include <cstring>

#include <sys/stat.h>

namespace slideshow {

bool ClipPath::wellFormed(const std::string& path) {
    return !path.empty() && path.front() == '/' && path.size() <= kMaxBytes &&
           path.find('\0') == std::string::npos &&
           QString::fromStdString(path).toStdString() == path; // survives the project file
}

bool ClipPath::acceptable(const std::string& path) {
    if (!wellFormed(path))
        return false;
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ClipPath::copyTo(const std::string& path, char (&fileName)[kMaxBytes + 1]) {
    // Zeroing the whole array supplies the closing NUL, as at most 511 of the 512 bytes are then
    // overwritten.
    std::memset(fileName, 0, sizeof fileName);
    if (path.size() > kMaxBytes)
        return false;
    std::memcpy(fileName, path.data(), path.size());
    return true;
}

} // namespace slideshow
