#pragma once
// Builds fontconfig's cache for the configuration FONTCONFIG_PATH / FONTCONFIG_FILE name, then
// adds the application font folders to the current configuration. Slow on a cold cache: call
// it off the GUI thread.
#include <QString>
#include <QStringList>

namespace platform {

// The per-user and local font folders that exist on this machine.
QStringList applicationFontDirs();
// True when the configuration loaded and its fonts were built.
bool buildFontCache(const QStringList& appFontDirs);

} // namespace platform
