/*
 * Launches a program with fork and exec, gives it pipes for errors and progress, and tells the
 * caller at once whether the exec worked. The parent prepares the path and argument array, the
 * child rearranges its descriptors, and a separate pipe carries back an errno if that fails. A
 * positive m_pid marks a child not yet reaped: start() sets it, sendSignal() relies on it and
 * wait() clears it.
 */
#include "FfmpegProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace fflib {

namespace {

// Descriptors the child sees: 0 and 1 on /dev/null, 2 the error pipe, 3 the progress pipe.
constexpr int kProgressFd = 3;
constexpr int kFirstFreeFd = 4;
constexpr int kHighFd = 10;

std::string systemMessage(int error) {
    return std::system_category().message(error);
}

// execve does no PATH search, and searching here, before the fork, keeps allocation out of the
// child.
std::string resolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // The "<=" admits an empty last entry: "/usr/bin:" has size 9, so the second round starts at 9
    // and yields ".".
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return program;
}

// Closes everything from first upwards except keep, which must be greater than first. With 4 and
// 13 the two ranges are 4 to 12 and 14 upwards.
void closeFrom(int first, int keep) {
    // close_range is one call; the loop is for kernels without it.
    const unsigned int keepFd = unsigned(keep);
    if (syscall(SYS_close_range, unsigned(first), keepFd - 1, 0) == 0 &&
        syscall(SYS_close_range, keepFd + 1, ~0U, 0) == 0)
        return;
    const long limit = sysconf(_SC_OPEN_MAX);
    for (int fd = first; fd < (limit > 0 && limit < 65536 ? int(limit) : 65536); ++fd)
        if (fd != keep)
            close(fd);
}

// Runs in the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void execChild(const char* program, char* const* argv, int devNull, int errorWrite,
                            int progressWrite, int execWrite, pid_t parent) {
    // The signal mask and ignored signals survive exec, so both are reset for the new program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signalNumber : {SIGINT, SIGTERM, SIGPIPE, SIGHUP, SIGQUIT, SIGCHLD})
        signal(signalNumber, SIG_DFL);
    // The kill signal fires when the thread that forked ends, so that thread must outlive the
    // child. The parent check below covers a parent that died before this call took effect.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    // Lift every descriptor above the targets first, so no dup2 below overwrites a source.
    devNull = fcntl(devNull, F_DUPFD_CLOEXEC, kHighFd);
    errorWrite = fcntl(errorWrite, F_DUPFD_CLOEXEC, kHighFd);
    progressWrite = fcntl(progressWrite, F_DUPFD_CLOEXEC, kHighFd);
    execWrite = fcntl(execWrite, F_DUPFD_CLOEXEC, kHighFd);
    // The lifted copies close on exec, while the dup2 targets 0 to 3 do not inherit that flag and
    // stay open for the program.
    if (devNull < 0 || errorWrite < 0 || progressWrite < 0 || execWrite < 0 ||
        dup2(devNull, STDIN_FILENO) < 0 || dup2(devNull, STDOUT_FILENO) < 0 ||
        dup2(errorWrite, STDERR_FILENO) < 0 || dup2(progressWrite, kProgressFd) < 0) {
        const int error = errno;
        if (execWrite >= 0)
            (void)!write(execWrite, &error, sizeof error);
        _exit(127);
    }
    // execWrite stays open to report a failed execve; a successful one closes it.
    closeFrom(kFirstFreeFd, execWrite);
    execve(program, argv, environ);
    const int error = errno;
    (void)!write(execWrite, &error, sizeof error);
    _exit(127);
}

bool makePipe(UniqueFd& readEnd, UniqueFd& writeEnd) {
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
    return true;
}

} // namespace

// Killing alone would leave a zombie, so the child is reaped too. SIGKILL also ends a child paused
// by SIGSTOP.
FfmpegProcess::~FfmpegProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        wait();
    }
}

bool FfmpegProcess::start(const std::string& program, const std::vector<std::string>& args,
                          std::string& error) {
    const std::string path = resolveProgram(program);
    std::vector<std::string> argvStrings = {path};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    // These pointers refer into argvStrings, which must stay unchanged until the fork.
    std::vector<char*> argv;
    for (std::string& word : argvStrings)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    UniqueFd devNull(open("/dev/null", O_RDWR | O_CLOEXEC));
    UniqueFd progressWrite, errorWrite, execRead, execWrite;
    if (!devNull.valid() || !makePipe(m_progress, progressWrite) ||
        !makePipe(m_errors, errorWrite) || !makePipe(execRead, execWrite)) {
        error = "The ffmpeg program could not be started: " + systemMessage(errno) + ".";
        return false;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error = "The ffmpeg program could not be started: " + systemMessage(errno) + ".";
        return false;
    }
    if (pid == 0)
        execChild(path.c_str(), argv.data(), devNull.get(), errorWrite.get(), progressWrite.get(),
                  execWrite.get(), parent);
    m_pid = pid;
    // The parent must drop its write ends, or the read below and later reads of both streams would
    // never see the end.
    progressWrite.reset();
    errorWrite.reset();
    execWrite.reset();

    // The exec pipe closes on a successful exec; otherwise the child sends its errno.
    int childError = 0;
    ssize_t got = -1;
    do {
        got = read(execRead.get(), &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    // End of stream gives 0 and means success. A full int means the child is exiting, so it is
    // reaped here and m_pid is cleared.
    if (got == ssize_t(sizeof childError)) {
        wait();
        error = "The ffmpeg program could not be started (" + path + ": " +
                systemMessage(childError) + ").";
        return false;
    }
    // Only the parent's read ends become non-blocking; the child's writes still block when a pipe
    // is full.
    fcntl(m_progress.get(), F_SETFL, fcntl(m_progress.get(), F_GETFL) | O_NONBLOCK);
    fcntl(m_errors.get(), F_SETFL, fcntl(m_errors.get(), F_GETFL) | O_NONBLOCK);
    return true;
}

void FfmpegProcess::sendSignal(int signalNumber) const {
    // The child is reaped only in wait(), so the pid cannot belong to another process here.
    if (m_pid > 0)
        kill(m_pid, signalNumber);
}

// Returns the raw waitpid status, not an exit code. A second call finds no child and returns
// kUnknownStatus.
int FfmpegProcess::wait() {
    if (m_pid <= 0)
        return kUnknownStatus;
    int status = 0;
    pid_t waited = -1;
    do {
        waited = waitpid(m_pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // Cleared even when waitpid fails, so no later signal can reach a reused pid.
    m_pid = -1;
    return waited < 0 ? kUnknownStatus : status;
}

} // namespace fflib
