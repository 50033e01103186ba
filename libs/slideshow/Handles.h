#pragma once
// Conversions between the C interface's opaque handles and registry ids.
#include "HandleRegistry.h"
#include "slideshow.h"

#include <cstdint>

namespace slideshow {

inline uint64_t idOf(const void* handle) {
    return uint64_t(reinterpret_cast<uintptr_t>(handle));
}

inline SSProjectHandle projectHandle(uint64_t id) {
    return reinterpret_cast<SSProjectHandle>(uintptr_t(id));
}

inline SSClipHandle clipHandle(uint64_t id) {
    return reinterpret_cast<SSClipHandle>(uintptr_t(id));
}

inline std::shared_ptr<Project> projectOf(SSProjectHandle handle) {
    return HandleRegistry::instance().project(idOf(handle));
}

inline std::shared_ptr<Clip> clipOf(SSClipHandle handle) {
    return HandleRegistry::instance().clip(idOf(handle));
}

// A clip that sits in a track of a live project.
inline std::shared_ptr<Clip> itemOf(SSItemHandle handle) {
    std::shared_ptr<Clip> clip = clipOf(handle);
    return clip && clip->projectId != 0 ? clip : nullptr;
}

} // namespace slideshow
