#pragma once
// One child process, started from an argument list with fork and exec (never through a shell).
// The child reads /dev/null, gets no descriptor of ours but the ones asked for, starts with the
// default signal dispositions and an empty signal mask, and is sent SIGKILL when the thread that
// started it ends (PR_SET_PDEATHSIG). A ChildProcess that goes away kills and reaps its child.
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace childproc {

// Where the child's standard output or standard error goes.
enum class Output {
    Discard, // /dev/null
    Pipe,    // a pipe whose read end we hold
    Inherit, // our own stream
};

struct Command {
    // argv[0] is the program: a path, or a name looked up in PATH.
    std::vector<std::string> argv;
    // Variables set (added or replaced) and removed in the child's copy of our environment.
    std::vector<std::pair<std::string, std::string>> setEnvironment;
    std::vector<std::string> unsetEnvironment;
    Output standardOutput = Output::Discard;
    Output standardError = Output::Discard;
    // Further descriptors of the child (3, 4, ...), each the write end of a pipe to us, for
    // programs that report on a descriptor of their own (ffmpeg's "-progress pipe:3").
    std::vector<int> extraPipes;
};

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the command. On failure returns false and sets `error` to a sentence naming the
    // program and the cause ("No such file or directory").
    bool start(const Command& command, std::string& error);

    // The child's id while it has not been reaped, else -1.
    pid_t pid() const { return m_pid; }

    // Non-blocking read ends of the piped streams; -1 for a stream that is not a pipe.
    int standardOutputFd() const { return m_stdout; }
    int standardErrorFd() const { return m_stderr; }
    int extraPipeFd(int childFd) const;
    // Closes our read end of a pipe (after its end of stream).
    void closePipe(int fd);

    // SIGSTOP, SIGCONT, SIGINT, SIGKILL... to a child that has not been reaped.
    void sendSignal(int signalNumber) const;

    // Waits for the child to end and reaps it. Returns its wait status, or kUnknownStatus when
    // the system did not tell (SIGCHLD ignored by the application, or no child).
    static constexpr int kUnknownStatus = -1;
    int wait();

private:
    void closeAll();

    pid_t m_pid = -1;
    int m_stdout = -1;
    int m_stderr = -1;
    std::vector<std::pair<int, int>> m_extra; // child descriptor, our read end
};

// Exit code of a wait status, or -1 when the child did not exit normally.
int exitCodeOf(int waitStatus);

} // namespace childproc
