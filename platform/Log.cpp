/*
 * Brings log text from the application, the shared libraries and Qt together in spdlog's default
 * logger. installLibraryLogging redirects the libraries and Qt; startFileLog later swaps in a
 * logger that writes to stderr and to a rolling file. The two are independent, because each
 * message looks up the default logger when it is written.
 */
#include "Log.h"

#include "RollingLogSink.h"

#include "logsink/LogSink.h"

#include <QDir>
#include <QtGlobal>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <mutex>

namespace platform {

namespace {

std::mutex gStartLock; // guards gFileLogStarted
bool gFileLogStarted = false;

// Cuts the folder and the last extension: "/src/app/Player.cpp" gives "Player", and a name without
// a dot stays whole. The result points into `path`, so it lives no longer than that text.
std::string_view fileStem(const char* path) {
    std::string_view name(path);
    const auto slash = name.find_last_of('/');
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    const auto dot = name.find_last_of('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

spdlog::level::level_enum spdlogLevel(logsink::Level level) {
    switch (level) {
    case logsink::Level::Trace:
        return spdlog::level::trace;
    case logsink::Level::Debug:
        return spdlog::level::debug;
    case logsink::Level::Info:
        return spdlog::level::info;
    case logsink::Level::Warning:
        return spdlog::level::warn;
    case logsink::Level::Error:
        break;
    }
    // Error lands here, and so would a value outside the enumeration, so nothing is logged too
    // quietly.
    return spdlog::level::err;
}

void libraryEntry(logsink::Level level, std::string_view text) {
    // The text is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    spdlog::log(spdlogLevel(level), "{}", text);
}

void qtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    const std::string text = message.toStdString();
    switch (type) {
    case QtDebugMsg:
        spdlog::debug("{}", text);
        break;
    case QtInfoMsg:
        spdlog::info("{}", text);
        break;
    case QtWarningMsg:
        spdlog::warn("{}", text);
        break;
    case QtCriticalMsg:
    case QtFatalMsg: // Qt ends the process after the handler returns
        spdlog::error("{}", text);
        // Flushed by hand because the process may be about to end, and the logger in use before
        // startFileLog is not set here to flush by itself.
        spdlog::default_logger()->flush();
        break;
    }
}

} // namespace

void installLibraryLogging() {
    // Repeated or concurrent calls install the handlers once.
    static std::once_flag installed;
    std::call_once(installed, [] {
        logsink::setSink(&libraryEntry);
        qInstallMessageHandler(&qtMessage);
    });
}

// True when the file log is running, including when an earlier call started it; later calls then
// ignore their folder. After a failure the flag stays false, so another call can try again.
bool startFileLog(const QString& folder) {
    const std::lock_guard guard(gStartLock);
    if (gFileLogStarted)
        return true;
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    try {
        const std::filesystem::path file =
            std::filesystem::path(folder.toStdString()) / "Quillomar Kinetta.log";
        // Rolled by size and by age; kLogFilesKept files in all.
        auto fileSink = std::make_shared<RollingLogSink>(file.string(), kLogFileBytes,
                                                         kLogFilesKept, kLogRollAge);
        // A new logger replaces the default one whole: sinks of a logger in use must not change.
        auto errorSink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        // Stderr shows info and above, while the logger's own trace level lets everything through
        // to the file.
        errorSink->set_level(spdlog::level::info);
        auto logger = std::make_shared<spdlog::logger>(
            "quillomar-kinetta", spdlog::sinks_init_list{errorSink, fileSink});
        logger->set_level(spdlog::level::trace);
        // Trace and debug lines may stay buffered until the next line of info or above.
        logger->flush_on(spdlog::level::info);
        // Done last, so if opening the file throws, the previous logger stays in place and takes
        // the warning below.
        spdlog::set_default_logger(logger);
    } catch (const spdlog::spdlog_ex& error) {
        spdlog::warn("File log not started: {}", error.what());
        return false;
    }
    gFileLogStarted = true;
    return true;
}

void logVerbose(std::string_view text, std::source_location where) {
    spdlog::trace("{} {}:{} {}", fileStem(where.file_name()), where.function_name(), where.line(),
                  text);
}

void logInfo(std::string_view text) {
    spdlog::info("{}", text);
}

void logWarning(std::string_view text) {
    spdlog::warn("{}", text);
}

void logError(std::string_view text) {
    spdlog::error("{}", text);
}

} // namespace platform
