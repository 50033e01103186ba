#pragma once
// Where the application finds its shipped files and keeps the user's data. Every path is built
// on each call, so a test can move HOME or the XDG folders between calls.
#include <QString>

namespace platform {

// Shipped data: QK_RESOURCES_DIR, else ../share/quillomar-kinetta beside the executable.
QString resourcesDir();
// Helper programs: QK_HELPERS_DIR, else ../libexec/quillomar-kinetta beside the executable.
QString helpersDir();
// Our shared libraries and the tools library: QK_LIBRARIES_DIR, else ../lib/quillomar-kinetta
// beside the executable.
QString librariesDir();
// The per-user data folder, "<generic data location>/Quillomar Kinetta", without a trailing
// slash; empty when the system reports no data location.
QString dataDir();
// The user's Movies folder; empty when unknown.
QString moviesDir();
// "Quillomar Kinetta", the name the data folder and the default output folder carry.
QString applicationName();
// The version of this build, e.g. "1.0.0".
QString applicationVersion();

} // namespace platform
