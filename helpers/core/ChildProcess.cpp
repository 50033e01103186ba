#include "ChildProcess.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gaincore {
namespace {
std::atomic<pid_t> g_runningChild{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read from a signal handler");
} // namespace

int runChild(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty())
        return -1;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            close(devNull);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    g_runningChild.store(pid);
    int status = 0;
    pid_t waited = 0;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    g_runningChild.store(0);
    if (waited != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void killRunningChild() {
    const pid_t pid = g_runningChild.load();
    if (pid > 0)
        kill(pid, SIGKILL);
}

std::string programPath(const char* overrideName, const char* builtInPath) {
    if (const char* value = std::getenv(overrideName))
        return value;
    return builtInPath;
}

} // namespace gaincore
