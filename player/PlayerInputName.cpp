#include "PlayerInputName.h"

#include <algorithm>
#include <cctype>

namespace qkplayer {

std::string playerInputName(const std::string& name) {
    if (name == "pipe:" || name.rfind("file:", 0) == 0)
        return name;
    const size_t scheme = name.find("://");
    if (scheme != std::string::npos && scheme > 0 &&
        std::all_of(name.begin(), name.begin() + long(scheme), [](unsigned char c) {
            return std::isalnum(c) || c == '+' || c == '-' || c == '.';
        }))
        return name;
    return "file:" + name;
}

} // namespace qkplayer
