/*
 * Publishes the waited-for child's pid in one process-wide atomic, so a signal handler can kill it
 * while runChild blocks; there is one slot, so runs must not overlap.
 */
#include "ChildProcess.h"

#include "process/ChildProcess.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace gaincore {
namespace {
std::atomic<pid_t> g_runningChild{0};
// A lock-based atomic could deadlock if the signal interrupted the thread holding its lock.
static_assert(std::atomic<pid_t>::is_always_lock_free, "read from a signal handler");
} // namespace

int runChild(const std::vector<std::string>& argv) {
    childproc::Command command;
    command.argv = argv;
    command.standardError = childproc::Output::Inherit;
    childproc::ChildProcess child;
    std::string error;
    if (!child.start(command, error))
        return -1;
    g_runningChild.store(child.pid());
    const int status = child.wait();
    g_runningChild.store(0);
    return childproc::exitCodeOf(status);
}

void killRunningChild() {
    const pid_t pid = g_runningChild.load();
    // Zero means no child; kill(0, SIGKILL) would hit our own process group.
    if (pid > 0)
        kill(pid, SIGKILL);
}

std::string programPath(const char* overrideName, const char* builtInPath) {
    if (const char* value = std::getenv(overrideName))
        return value;
    return builtInPath;
}

} // namespace gaincore
