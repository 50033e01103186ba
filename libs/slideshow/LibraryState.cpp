/*
 * Holds the library's one state object, created on first use.
 */
#include "LibraryState.h"

namespace slideshow {

LibraryState& LibraryState::instance() {
    static LibraryState state;
    return state;
}

} // namespace slideshow
