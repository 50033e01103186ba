#pragma once
// One running ffmpeg program: started with fork+exec and an argument list (never a shell),
// stdin and stdout on /dev/null, stderr and fd 3 (its "-progress pipe:3") on pipes to us, no
// other descriptor of ours, and SIGKILL when the thread that started it goes away.
#include "UniqueFd.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace fflib {

class FfmpegProcess {
public:
    FfmpegProcess() = default;
    ~FfmpegProcess(); // a child still running is killed and reaped
    FfmpegProcess(const FfmpegProcess&) = delete;
    FfmpegProcess& operator=(const FfmpegProcess&) = delete;

    // Starts `program` (a path, or a name looked up in PATH) with `args` after its name.
    // On failure returns false and sets `error` to a text for the user.
    bool start(const std::string& program, const std::vector<std::string>& args,
               std::string& error);

    // Non-blocking read ends of the progress pipe and of the error stream.
    int progressFd() const { return m_progress.get(); }
    int errorFd() const { return m_errors.get(); }

    pid_t pid() const { return m_pid; } // -1 once reaped

    void sendSignal(int signalNumber) const;
    // Waits for the child to end and returns its wait status, or kUnknownStatus when the system
    // did not tell (SIGCHLD ignored by the application).
    static constexpr int kUnknownStatus = -1;
    int wait();

private:
    pid_t m_pid = -1;
    UniqueFd m_progress;
    UniqueFd m_errors;
};

} // namespace fflib
