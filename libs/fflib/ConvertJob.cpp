#include "ConvertJob.h"

#include "ErrorTail.h"
#include "ProgressParser.h"
#include "StopRequests.h"
#include "logsink/LogSink.h"
#include "process/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fflib {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollIntervalMs = 100;                       // how soon a stop request is seen
constexpr auto kStopGracePeriod = std::chrono::seconds(5); // to finish the file after SIGINT
constexpr size_t kErrorLinesKept = 4;
constexpr int kProgressFd = 3; // the child's end of "-progress pipe:3"

// Our own options go first; "-loglevel error" leaves only errors on the error stream.
const std::vector<std::string> kRunnerOptions = {
    "-nostdin", "-hide_banner", "-nostats", "-loglevel", "error", "-progress", "pipe:3"};

// Reads what is there without blocking. Returns false at end of stream or on a read error.
template <typename Sink> bool drain(int fd, Sink&& sink) {
    char buffer[16384] = {};
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            sink(std::string_view(buffer, size_t(got)));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

std::string exitText(int status) {
    if (status == childproc::ChildProcess::kUnknownStatus)
        return "The ffmpeg program ended, but the system did not tell how.";
    if (WIFSIGNALED(status))
        return "The ffmpeg program was ended by signal " + std::to_string(WTERMSIG(status)) + ".";
    return "The ffmpeg program failed with exit status " + std::to_string(WEXITSTATUS(status)) +
           ".";
}

} // namespace

void ConvertJob::reportError(const std::string& message) {
    if (m_errorReported)
        return;
    m_errorReported = true;
    logsink::warning("Conversion failed: " + message);
    if (m_callback)
        m_callback(0, 0, 1, message.c_str(), m_callerObj, m_secondsDone);
}

ConvertJob::Result ConvertJob::run(const std::string& program,
                                   const std::vector<std::string>& args) {
    std::vector<std::string> fullArgs = kRunnerOptions;
    fullArgs.insert(fullArgs.end(), args.begin(), args.end());
    // stdin and stdout on /dev/null; errors and progress come to us on pipes.
    childproc::Command command;
    command.argv = {program};
    command.argv.insert(command.argv.end(), fullArgs.begin(), fullArgs.end());
    command.standardError = childproc::Output::Pipe;
    command.extraPipes = {kProgressFd};
    std::string commandLine = "Conversion:";
    for (const std::string& word : command.argv)
        commandLine += " " + word;
    logsink::debug(commandLine);
    childproc::ChildProcess process;
    std::string startError;
    if (!process.start(command, startError)) {
        reportError("The ffmpeg program could not be started (" + startError + ").");
        return Failed;
    }
    const int progressFd = process.extraPipeFd(kProgressFd);
    const int errorFd = process.standardErrorFd();

    ProgressParser progress;
    ErrorTail errors(kErrorLinesKept);
    bool progressOpen = true;
    bool errorsOpen = true;
    bool stopping = false;
    bool killed = false;
    Clock::time_point killTime{};
    while (progressOpen || errorsOpen) {
        // A negative descriptor is skipped by poll: a stream at its end would wake it at once.
        pollfd fds[2] = {{progressOpen ? progressFd : -1, POLLIN, 0},
                         {errorsOpen ? errorFd : -1, POLLIN, 0}};
        if (poll(fds, 2, kPollIntervalMs) < 0 && errno != EINTR)
            break;
        int blocks = 0;
        if (progressOpen && fds[0].revents)
            progressOpen =
                drain(progressFd, [&](std::string_view bytes) { blocks += progress.feed(bytes); });
        if (errorsOpen && fds[1].revents)
            errorsOpen = drain(errorFd, [&](std::string_view b) { errors.feed(b); });

        bool callerAskedStop = false;
        if (blocks > 0 && !stopping && m_callback) {
            m_secondsDone = progress.secondsDone();
            // The caller pauses a job by blocking here; the encoder must not run meanwhile.
            process.sendSignal(SIGSTOP);
            callerAskedStop = m_callback(0, 0, 0, "", m_callerObj, m_secondsDone) != 0;
            process.sendSignal(SIGCONT);
        }
        if (m_loopObserver)
            m_loopObserver({process.pid(), progress.ended(), !progressOpen && !errorsOpen});
        // A stop asked for after ffmpeg's last progress block comes too late to matter: the
        // outputs are complete and the program is only exiting.
        const bool stopAsked = callerAskedStop || stopRequestedSince(m_stopGeneration);
        if (!stopping && stopAsked && !progress.ended()) {
            stopping = true;
            process.sendSignal(SIGINT); // ffmpeg finishes the file (an MP4 gets its index)
            killTime = Clock::now() + kStopGracePeriod;
        }
        if (stopping && !killed && Clock::now() >= killTime) {
            process.sendSignal(SIGKILL);
            killed = true;
        }
    }
    // The outcome is ffmpeg's exit status: a run that ended with 0 wrote complete outputs, even
    // when a stop was asked for meanwhile.
    const int status = process.wait();
    if (childproc::exitCodeOf(status) == 0)
        return Finished;
    if (stopping)
        return Stopped;
    const std::string message = errors.message();
    reportError(message.empty() ? exitText(status) : message);
    return Failed;
}

} // namespace fflib
