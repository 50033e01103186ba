#pragma once
// Where code without Qt writes its log entries. The application installs one sink at start-up
// (platform::installLibraryLogging sends entries to the rolling log file); until then entries
// of level Info and above go to standard error, as the application's own log does before its
// file is open. Safe from any thread.
#include <string_view>

namespace logsink {

enum class Level { Trace = 0, Debug, Info, Warning, Error };

// Receives one entry (one line, no line feed). Called on the writer's thread; must be
// thread-safe and must not write to the log itself.
using Sink = void (*)(Level level, std::string_view text);

// Installs the process's sink; nullptr goes back to standard error.
void setSink(Sink sink);

void write(Level level, std::string_view text);

inline void trace(std::string_view text) {
    write(Level::Trace, text);
}
inline void debug(std::string_view text) {
    write(Level::Debug, text);
}
inline void info(std::string_view text) {
    write(Level::Info, text);
}
inline void warning(std::string_view text) {
    write(Level::Warning, text);
}
inline void error(std::string_view text) {
    write(Level::Error, text);
}

} // namespace logsink
