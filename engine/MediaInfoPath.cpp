/*
 * Stores a path only if its bytes and the closing NUL fit the field.
 */
#include "MediaInfoPath.h"

#include <cstring>

bool setMediaInfoPath(MediaInfo& info, const std::string& utf8Path) {
    if (utf8Path.size() >= sizeof info.filename)
        return false;
    std::memset(info.filename, 0, sizeof info.filename);
    std::memcpy(info.filename, utf8Path.data(), utf8Path.size());
    return true;
}
