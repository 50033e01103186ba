#include "LibraryState.h"

namespace slideshow {

LibraryState& LibraryState::instance() {
    static LibraryState state;
    return state;
}

int LibraryState::reportProgress(int done, int total) const {
    return progressCallback ? progressCallback(done, total) : -1;
}

} // namespace slideshow
