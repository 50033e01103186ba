#pragma once
// What the library keeps for the timeline window: the current project and its file, the skin
// folder, the language file and the progress callback. Main thread only.
#include "slideshow.h"

#include <cstdint>
#include <string>

namespace slideshow {

class LibraryState {
public:
    static LibraryState& instance();

    std::string skinFolder;
    std::string languageFile;
    SSProgressCallback progressCallback = nullptr;
    uint64_t currentProjectId = 0;
    std::string currentProjectPath;
};

} // namespace slideshow
