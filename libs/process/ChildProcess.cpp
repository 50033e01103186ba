/*
 * Runs one child program at a time and gives the parent non-blocking read ends of its output
 * pipes. start() prepares the path, argument and environment arrays and descriptor mappings before
 * fork(), because the child may not allocate; execChild() then only rearranges descriptors and
 * calls execve(). A separate close-on-exec pipe tells the parent whether that call worked. The
 * process id stays set until wait() reaps the child, and the destructor kills and reaps one that
 * is still there.
 */
#include "process/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace childproc {

namespace {

std::string systemMessage(int error) {
    return std::system_category().message(error);
}

// Closes the descriptor it owns.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : m_fd(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    // Closes the old descriptor before taking the new one. Move assignment relies on this, with
    // release() leaving -1 in the source so that no descriptor is closed twice.
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// O_CLOEXEC is set as the pipe is made, so a program started by another thread at that moment does
// not keep an end open. The child's own copies come from dup2(), which clears the flag.
bool makePipe(Fd& readEnd, Fd& writeEnd) {
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
    return true;
}

// Does the PATH search in the parent, since execve() does none. A name containing a slash is used
// as it stands.
std::string resolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        // An empty PATH element means the current directory: "/usr/bin::/bin" tries /usr/bin, then
        // ".", then /bin. The loop's <= lets a trailing colon count as such an element too.
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    // With no match the bare name goes to execve(), whose error then becomes the message of
    // start().
    return program;
}

// Our environment with the command's changes, as "NAME=value" entries.
std::vector<std::string> childEnvironment(const Command& command) {
    // Inherited entries that the command sets are dropped as well as the unset ones, so the new
    // value does not stand beside an old one of the same name. A name that is both set and unset
    // ends up set, because the set entries are appended afterwards.
    auto changed = [&](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('='));
        for (const auto& [setName, value] : command.setEnvironment)
            if (name == setName)
                return true;
        return std::find(command.unsetEnvironment.begin(), command.unsetEnvironment.end(), name) !=
               command.unsetEnvironment.end();
    };
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry)
        if (!changed(*entry))
            entries.emplace_back(*entry);
    for (const auto& [name, value] : command.setEnvironment)
        entries.push_back(name + "=" + value);
    return entries;
}

// Builds the null-terminated array that execve() expects. The pointers lead into the strings of
// `words`, which must outlive the result and stay unchanged.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

void closeFrom(int first, int keep) {
    // close_range is one call; the loop is for kernels without it.
    const unsigned keepFd = unsigned(keep);
    // Two ranges leave a gap for `keep`: with first 5 and keep 8, descriptors 5 to 7 and 9 upwards
    // are closed.
    if (syscall(SYS_close_range, unsigned(first), keepFd - 1, 0) == 0 &&
        syscall(SYS_close_range, keepFd + 1, ~0U, 0) == 0)
        return;
    const long limit = sysconf(_SC_OPEN_MAX);
    for (int fd = first; fd < (limit > 0 && limit < 65536 ? int(limit) : 65536); ++fd)
        if (fd != keep)
            close(fd);
}

// One descriptor the child gets: our `source` becomes its `target`.
struct Mapping {
    int source;
    int target;
};

// Runs in the child between fork and exec: async-signal-safe calls only, no allocation.
[[noreturn]] void execChild(const char* program, char* const* argv, char* const* envp,
                            Mapping* mappings, size_t count, int highestTarget, int execWrite,
                            pid_t parent) {
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
        signal(signalNumber, SIG_DFL); // an ignored signal would stay ignored across exec
    // The signal mask survives exec too, so signals blocked in the starting thread would stay
    // blocked in the new program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Asks the kernel to kill the child when the thread that forked it ends, so start() belongs on
    // a thread that lives as long as the child should.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) // the starting thread ended before the line above
        _exit(127);
    // Lift every source above the targets first, so no dup2 below overwrites a source.
    execWrite = fcntl(execWrite, F_DUPFD_CLOEXEC, highestTarget + 1);
    bool ok = execWrite >= 0;
    for (size_t i = 0; ok && i < count; ++i) {
        mappings[i].source = fcntl(mappings[i].source, F_DUPFD_CLOEXEC, highestTarget + 1);
        ok = mappings[i].source >= 0;
    }
    // Lifting also made each source differ from its target. dup2() on two equal numbers would do
    // nothing and leave close-on-exec set, and the program would lose that stream.
    for (size_t i = 0; ok && i < count; ++i)
        ok = dup2(mappings[i].source, mappings[i].target) >= 0;
    if (ok) {
        closeFrom(highestTarget + 1, execWrite);
        execve(program, argv, envp);
    }
    // Reached only when a step failed or execve() returned. errno is saved first, because later
    // calls may change it.
    const int error = errno;
    if (execWrite >= 0)
        (void)!write(execWrite, &error, sizeof error);
    // _exit() skips exit handlers and the flushing of stdio buffers, both of which are copies of
    // the parent's.
    _exit(127);
}

bool isOpen(int fd) {
    return fcntl(fd, F_GETFD) >= 0;
}

// Used on the parent's read ends only. The write end of a pipe has its own status flags, so the
// child's writes still block as programs expect.
void setNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace

// An exit with code 3 gives 3; death by a signal gives -1, as does a status that wait() could not
// obtain.
int exitCodeOf(int waitStatus) {
    if (waitStatus == ChildProcess::kUnknownStatus || !WIFEXITED(waitStatus))
        return -1;
    return WEXITSTATUS(waitStatus);
}

// SIGKILL cannot be caught or ignored, so the wait() that follows is for a child already told to
// end. Without that wait the child would remain a zombie.
ChildProcess::~ChildProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        wait();
    }
    closeAll();
}

bool ChildProcess::start(const Command& command, std::string& error) {
    if (m_pid > 0 || command.argv.empty() || command.argv[0].empty()) {
        error = m_pid > 0 ? "a child is already running" : "no program to run";
        return false;
    }
    // Pipes of an earlier child stay readable after wait(); they are closed only here, by
    // closePipe() or by the destructor.
    closeAll();
    const std::string path = resolveProgram(command.argv[0]);
    // The cause is passed by value, so errno is read before closeAll() or the building of the
    // message can change it.
    auto fail = [&](int cause) {
        error = path + ": " + systemMessage(cause);
        closeAll();
        return false;
    };
    // execve() takes pointers to non-const char, hence the copy of the command's words.
    std::vector<std::string> argvWords = command.argv;
    std::vector<char*> argv = pointersTo(argvWords);
    std::vector<std::string> environmentWords = childEnvironment(command);
    std::vector<char*> envp = pointersTo(environmentWords);

    Fd devNull(open("/dev/null", O_RDWR | O_CLOEXEC));
    if (!devNull.valid())
        return fail(errno);
    // Standard input is /dev/null, so a child that reads it gets end of file at once instead of
    // taking the parent's input.
    std::vector<Mapping> mappings = {{devNull.get(), STDIN_FILENO}};
    std::vector<Fd> writeEnds; // closed in the parent once the child has its copies
    writeEnds.reserve(2 + command.extraPipes.size());
    auto pipeTo = [&](int target, int& readFd) {
        Fd readEnd, writeEnd;
        if (!makePipe(readEnd, writeEnd))
            return false;
        readFd = readEnd.release();
        // The mapping holds just the number; writeEnds owns the descriptor and must keep it open
        // until after the fork.
        mappings.push_back({writeEnd.get(), target});
        writeEnds.push_back(std::move(writeEnd));
        return true;
    };
    const std::pair<Output, int> standardStreams[] = {{command.standardOutput, STDOUT_FILENO},
                                                      {command.standardError, STDERR_FILENO}};
    for (const auto& [output, target] : standardStreams) {
        int& readFd = target == STDOUT_FILENO ? m_stdout : m_stderr;
        if (output == Output::Pipe) {
            if (!pipeTo(target, readFd))
                return fail(errno);
        } else {
            // An inherited stream that is closed in the parent falls back to /dev/null;
            // duplicating a closed descriptor in the child would make the whole start fail.
            const bool inherit = output == Output::Inherit && isOpen(target);
            mappings.push_back({inherit ? target : devNull.get(), target});
        }
    }
    int highestTarget = STDERR_FILENO;
    for (int target : command.extraPipes) {
        if (target <= STDERR_FILENO) {
            closeAll();
            error = "extra pipes start at descriptor 3";
            return false;
        }
        // The entry goes in with -1 first, so closeAll() has nothing to close for it if making the
        // pipe fails.
        m_extra.emplace_back(target, -1);
        if (!pipeTo(target, m_extra.back().second))
            return fail(errno);
        highestTarget = std::max(highestTarget, target);
    }
    Fd execRead, execWrite;
    if (!makePipe(execRead, execWrite))
        return fail(errno);

    // Taken before the fork, so the child can compare it with getppid() and notice that it has
    // already been given a new parent.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        return fail(errno);
    if (pid == 0)
        execChild(path.c_str(), argv.data(), envp.data(), mappings.data(), mappings.size(),
                  highestTarget, execWrite.get(), parent);
    m_pid = pid;
    // The parent must drop its write ends: while one is open, reading the output never reaches end
    // of file. The same holds for execWrite, without whose reset the read below would block for
    // good.
    writeEnds.clear();
    execWrite.reset();

    // The exec pipe closes on a successful exec; otherwise the child sends its errno.
    int childError = 0;
    ssize_t got = -1;
    do {
        got = read(execRead.get(), &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    // A full int means the child failed, for example with ENOENT for a program that does not
    // exist. End of file gives 0 and counts as started.
    if (got == ssize_t(sizeof childError)) {
        // Reaps the failed child and resets m_pid, so start() can be called again on this object.
        wait();
        return fail(childError);
    }
    for (int fd : {m_stdout, m_stderr})
        if (fd >= 0)
            setNonBlocking(fd);
    for (const auto& [target, fd] : m_extra)
        setNonBlocking(fd);
    return true;
}

// Takes the descriptor number as the child sees it and returns the parent's read end, or -1 if
// there is no such pipe or it was closed.
int ChildProcess::extraPipeFd(int childFd) const {
    for (const auto& [target, fd] : m_extra)
        if (target == childFd)
            return fd;
    return -1;
}

// Forgets the number before closing it. The system may hand the same number out again, and
// closeAll() would otherwise close a stranger's descriptor.
void ChildProcess::closePipe(int fd) {
    if (fd < 0)
        return;
    for (int* owned : {&m_stdout, &m_stderr})
        if (*owned == fd)
            *owned = -1;
    for (auto& [target, owned] : m_extra)
        if (owned == fd)
            owned = -1;
    ::close(fd);
}

void ChildProcess::sendSignal(int signalNumber) const {
    // The child is reaped only in wait(), so the id cannot belong to another process here.
    if (m_pid > 0)
        kill(m_pid, signalNumber);
}

// Blocks until the child ends and returns the raw wait status, to be read with exitCodeOf(). The
// status is given once: a second call finds no child and returns kUnknownStatus.
int ChildProcess::wait() {
    if (m_pid <= 0)
        return kUnknownStatus;
    int status = 0;
    pid_t waited = -1;
    do {
        waited = waitpid(m_pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // Cleared even when waitpid() failed, so that sendSignal() and the destructor cannot signal an
    // id that may since belong to another process.
    m_pid = -1;
    return waited < 0 ? kUnknownStatus : status;
}

// Can be called repeatedly: the stream members become -1 and the extra list is emptied, so nothing
// is closed twice.
void ChildProcess::closeAll() {
    for (int* fd : {&m_stdout, &m_stderr})
        if (*fd >= 0)
            ::close(std::exchange(*fd, -1));
    for (const auto& [target, fd] : m_extra)
        if (fd >= 0)
            ::close(fd);
    m_extra.clear();
}

} // namespace childproc
