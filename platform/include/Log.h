#pragma once
// The one logging facility (spdlog). Until startFileLog() runs, entries go to standard error;
// after it, also to a rolling file in the given folder (1 MiB per file, a new file at least daily,
// at most 4 files kept). Code with Qt logs through the functions below, code without Qt through
// logsink/LogSink.h, which installLibraryLogging() joins to this log. Never log secrets, bookmarks
// or whole environments.
#include <QString>

#include <chrono>
#include <source_location>
#include <string>
#include <string_view>

namespace platform {

// Starts the rolling file log "Quillomar Kinetta.log" in folder. Returns false (and keeps
// logging to standard error) when the folder cannot be written. Calling it again does nothing.
bool startFileLog(const QString& folder);

// Sends the entries of the libraries without Qt (logsink) and Qt's messages (qWarning...) to
// this log instead of standard error. FFmpeg's own messages join them once whatever loads FFmpeg
// calls logsink::routeFfmpegLogToSink(). Call once at start-up; later calls do nothing.
void installLibraryLogging();

// A developer entry, tagged with the calling file, function and line.
void logVerbose(std::string_view text,
                std::source_location where = std::source_location::current());
void logInfo(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);

inline constexpr long kLogFileBytes = 1024 * 1024;
inline constexpr int kLogFilesKept = 4;
// A file is also rolled once it has been written for a day.
inline constexpr std::chrono::seconds kLogRollAge{86400};

} // namespace platform
