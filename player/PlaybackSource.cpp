/*
 * Recognizes a project path by its last five characters, compared without regard to case:
 * "Trip.KTPJ" matches, and a name shorter than the suffix never does.
 */
#include "PlaybackSource.h"

#include <algorithm>
#include <cctype>

namespace qkplayer {

bool isProjectSourcePath(const std::string& path) {
    const std::string suffix = ".ktpj";
    if (path.size() < suffix.size())
        return false;
    std::string tail = path.substr(path.size() - suffix.size());
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return tail == suffix;
}

} // namespace qkplayer
