// C interface: the library state the timeline window uses.
#include "Handles.h"
#include "LibraryState.h"
#include "Refusal.h"
#include "slideshow.h"

using namespace slideshow;

extern "C" {

// Null becomes an empty string, since assigning a null pointer to a std::string is undefined.
void SS_SetSkin(const char* resourceFolder) {
    LibraryState::instance().skinFolder = resourceFolder ? resourceFolder : "";
}

void SS_SetLanguage(const char* languageFile) {
    LibraryState::instance().languageFile = languageFile ? languageFile : "";
}

void SS_SetProgressCallback(SSProgressCallback callback) {
    LibraryState::instance().progressCallback = callback;
}

void SS_SetProjectHandle(const char* path, SSProjectHandle project) {
    LibraryState& state = LibraryState::instance();
    const bool live = projectOf(project) != nullptr;
    // Only the id is kept, so being current does not keep a project alive. A dead handle clears
    // the id and the path together.
    state.currentProjectId = live ? idOf(project) : 0;
    state.currentProjectPath = live && path ? path : "";
}

SSProjectHandle SS_GetProjectHandle(void) {
    const uint64_t id = LibraryState::instance().currentProjectId;
    // Looked up again on each call, because the project may have been removed since it was set.
    return HandleRegistry::instance().project(id) ? projectHandle(id) : nullptr;
}

const char* SS_GetLastError(void) {
    return refusal::text();
}

} // extern "C"
