#pragma once
// What the process needs before any thread starts and before the application object exists:
// the media libraries' environment and the font configuration. setenv is not safe once other
// threads run, so main() calls these first.
#include <QString>

namespace startup {

// SDL_VIDEODRIVER=dummy (Qt draws every picture); FREI0R_PATH = the shipped filter folder,
// Debian's frei0r folder, then any value it had; FONTCONFIG_PATH when the prepared font
// configuration loads (see prepareFontConfig).
void prepareProcessEnvironment();

// Prepares <data folder>/fonts/fonts.conf from the shipped template (the system configuration
// included, the cache in <data folder>/fonts/fontsCache). A new text replaces the file only once
// fontconfig has loaded it; a file already holding the same text is used without a new check.
// The folder, or empty when it cannot be had: a configuration that does not load would leave
// the windows without text, so FONTCONFIG_PATH is then left alone.
QString prepareFontConfig(const QString& dataFolder, const QString& templateFile);

// FREI0R_PATH's new value from the folders and the previous value (empty entries left out).
QString frei0rPath(const QString& shippedFolder, const QString& previous);

// True when a display can be had: an X or Wayland display, or a Qt platform chosen explicitly.
bool hasDisplay();

} // namespace startup
