#pragma once
// Runs a helper program (ffmpeg, mp3gain) through the project's child runner and waits for it.
#include <string>
#include <vector>

namespace gaincore {

// argv[0] is the program's full path. The child reads /dev/null, its standard output is dropped
// (it must not mix into the labels we print), its errors go to our standard error, and it dies
// with us. Returns the exit status, or -1 when it could not start or was killed.
int runChild(const std::vector<std::string>& argv);

// Sends SIGKILL to the child that runChild is waiting for, if any. Async-signal-safe.
void killRunningChild();

// The program named by the environment variable `overrideName` when it is set (an empty value
// means "not available"), else `builtInPath`.
std::string programPath(const char* overrideName, const char* builtInPath);

} // namespace gaincore
