#pragma once
// Runs a command to its end: the piped streams are read to their end, then the child is reaped.
#include "process/ChildProcess.h"

#include <string>

namespace childproc {

struct RunResult {
    bool started = false;
    std::string startError; // why it did not start
    int waitStatus = ChildProcess::kUnknownStatus;
    std::string standardOutput; // what a piped stream carried
    std::string standardError;

    // The exit code, or -1 when it did not start or did not exit normally (a signal).
    int exitCode() const { return started ? exitCodeOf(waitStatus) : -1; }
    bool succeeded() const { return exitCode() == 0; }
};

// Blocks until the child has exited. Extra pipes are not offered here (use ChildProcess).
RunResult runCommand(const Command& command);

} // namespace childproc
