#pragma once
// Text into a fixed-size field of an info record: cut to fit, always NUL-terminated.
#include <cstddef>
#include <cstdio>

namespace qxdec {

inline void copyInfoText(char* destination, size_t capacity, const char* text) {
    std::snprintf(destination, capacity, "%s", text ? text : "");
}

} // namespace qxdec
