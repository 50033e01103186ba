// The child runner against real programs: arguments, environment, streams, descriptors, signals.
#include "process/ChildProcess.h"
#include "process/RunCommand.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace childproc;

namespace {

// Runs real programs in two ways: runCommand() hands back the exit code and the captured text in
// one call, while with ChildProcess the test itself starts, reads, signals and waits. shell()
// builds the usual command, a script for /bin/sh with both output streams piped. The ChildProcess
// tests call start() first and wait() last, and decode the status it returns with exitCodeOf() or
// the wait macros. processState() reads /proc, so a test can see when a stop has taken effect.
Command shell(const std::string& script) {
    Command command;
    command.argv = {"/bin/sh", "-c", script};
    command.standardOutput = Output::Pipe;
    command.standardError = Output::Pipe;
    return command;
}

// The state letter of a process (R, S, T, Z...) from /proc, or 0.
char processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    // The file begins like "123 (sleep) S", so three reads split at white space reach the state,
    // provided the program name holds no space.
    std::string id, name, state;
    // For a process that is gone the file does not open, the reads fail and the result is 0.
    return stat >> id >> name >> state ? state[0] : 0;
}

TEST(RunCommand, CapturesEachStreamAndTheExitCode) {
    const RunResult result = runCommand(shell("echo out; echo err >&2; exit 3"));
    ASSERT_TRUE(result.started) << result.startError;
    EXPECT_EQ(result.standardOutput, "out\n");
    EXPECT_EQ(result.standardError, "err\n");
    EXPECT_EQ(result.exitCode(), 3);
    // The program did start, so it is the exit code 3 alone that makes this a failure.
    EXPECT_FALSE(result.succeeded());
}

TEST(RunCommand, EachArgumentArrivesWholeAndUnread) {
    Command command;
    // printf repeats its format for each further argument, so the five arguments print as five
    // bracketed lines. A shell in between would have expanded, split or run some of them; the
    // empty last one must still arrive, as [].
    command.argv = {"printf", "[%s]\n", "a b", "$(touch x)", "'q'; ls", "*", ""};
    command.standardOutput = Output::Pipe;
    const RunResult result = runCommand(command); // found in PATH
    ASSERT_TRUE(result.started) << result.startError;
    EXPECT_EQ(result.standardOutput, "[a b]\n[$(touch x)]\n['q'; ls]\n[*]\n[]\n");
    EXPECT_TRUE(result.succeeded());
}

TEST(RunCommand, EnvironmentChangesReachOnlyTheChild) {
    setenv("QK_RUNNER_REMOVED", "gone", 1);
    setenv("QK_RUNNER_REPLACED", "old", 1);
    // ${NAME-unset} prints "unset" just when the variable does not exist, so a variable merely set
    // to empty would be noticed.
    Command command =
        shell("echo \"$QK_RUNNER_ADDED|$QK_RUNNER_REPLACED|${QK_RUNNER_REMOVED-unset}\"");
    // The added value holds "=" and a space itself: the name ends at the first "=" and the rest
    // must arrive untouched.
    command.setEnvironment = {{"QK_RUNNER_ADDED", "a=b c"}, {"QK_RUNNER_REPLACED", "new"}};
    command.unsetEnvironment = {"QK_RUNNER_REMOVED"};
    const RunResult result = runCommand(command);
    EXPECT_EQ(result.standardOutput, "a=b c|new|unset\n");
    // The test's own environment must still hold the values from before the run.
    EXPECT_STREQ(std::getenv("QK_RUNNER_REPLACED"), "old");
    EXPECT_STREQ(std::getenv("QK_RUNNER_REMOVED"), "gone");
    unsetenv("QK_RUNNER_REMOVED");
    unsetenv("QK_RUNNER_REPLACED");
}

TEST(RunCommand, TheChildGetsNoDescriptorOfOursAndReadsNothing) {
    fixtures::TempDir dir("qk-runner");
    const std::string marker = dir.file("marker");
    std::ofstream(marker) << "x";
    const int leakable = open(marker.c_str(), O_RDONLY); // no close-on-exec
    ASSERT_GE(leakable, 0);
    // The shell's own descriptors, listed by a program it starts.
    Command command = shell("ls -l /proc/$$/fd; echo");
    // Discarded output should appear in the listing as /dev/null on descriptor 2. The echo after
    // ls keeps the shell from replacing itself with ls, so $$ still names a running shell.
    command.standardError = Output::Discard;
    const RunResult result = runCommand(command);
    // Closed after the run, so that the descriptor was open while the child started.
    close(leakable);
    const std::string& listing = result.standardOutput;
    EXPECT_EQ(listing.find(marker), std::string::npos) << listing;
    EXPECT_NE(listing.find(" 0 -> /dev/null\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" 2 -> /dev/null\n"), std::string::npos) << listing;
    // Descriptor 1 is the output pipe. These numbers lie beyond the three standard streams, so the
    // child should not have them.
    for (const char* other : {" 3 -> ", " 4 -> ", " 10 -> "})
        EXPECT_EQ(listing.find(other), std::string::npos) << listing;
}

TEST(RunCommand, AMissingProgramSaysWhichAndWhy) {
    Command command;
    command.argv = {"/nonexistent/bin/tool", "-x"};
    const RunResult result = runCommand(command);
    EXPECT_FALSE(result.started);
    // With no process there is no exit code, which reads as -1.
    EXPECT_EQ(result.exitCode(), -1);
    EXPECT_NE(result.startError.find("/nonexistent/bin/tool"), std::string::npos);
    EXPECT_NE(result.startError.find("No such file"), std::string::npos) << result.startError;
}

TEST(ChildProcess, AnExtraPipeCarriesWhatTheChildWritesThere) {
    Command command = shell("echo progress=end >&3; echo done");
    // 3 is the number inside the child; the test reads from the one extraPipeFd(3) returns, which
    // may differ.
    command.extraPipes = {3};
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start(command, error)) << error;
    const int fd = child.extraPipeFd(3);
    ASSERT_GE(fd, 0);
    std::string text;
    pollfd wait = {fd, POLLIN, 0};
    char buffer[256];
    ssize_t got = 0;
    // Ends when read() returns 0, which needs every write end closed, including any copy on this
    // side. The 5 s poll limit keeps a pipe left open from hanging the test.
    while (poll(&wait, 1, 5000) > 0 && (got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    EXPECT_EQ(text, "progress=end\n");
    // "done" is left unread on standard output; 5 bytes fit in the pipe, so the child can still
    // exit.
    EXPECT_EQ(exitCodeOf(child.wait()), 0);
}

TEST(ChildProcess, StopContinueInterruptAndKill) {
    Command command;
    command.argv = {"/bin/sleep", "30"};
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start(command, error)) << error;
    child.sendSignal(SIGSTOP);
    // The stop takes effect some time after the signal is sent, so the state is polled, for at
    // most 5 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (processState(child.pid()) != 'T' && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(processState(child.pid()), 'T');
    // Has to be sent as well: a stopped process does not act on SIGINT until it is continued.
    child.sendSignal(SIGCONT);
    child.sendSignal(SIGINT);
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT); // the signal's default action: the handlers were reset
    EXPECT_EQ(child.pid(), -1);
}

TEST(ChildProcess, DiesWithTheThreadThatStartedIt) {
    // Owned outside the thread, so the object outlives it and its destructor cannot be what ends
    // the child.
    auto child = std::make_unique<ChildProcess>();
    std::thread starter([&] {
        Command command;
        command.argv = {"/bin/sleep", "30"};
        std::string error;
        EXPECT_TRUE(child->start(command, error)) << error;
    });
    starter.join();
    // Without the kill this would return after 30 s with a normal exit, failing the check below.
    const int status = child->wait();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST(ChildProcess, AnIgnoredSignalIsNotIgnoredByTheChild) {
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    // An ignored signal stays ignored across exec, so the child would inherit this unless the
    // runner resets it.
    sigaction(SIGINT, &ignore, &previous);
    Command command;
    command.argv = {"/bin/sleep", "30"};
    ChildProcess child;
    std::string error;
    const bool started = child.start(command, error);
    // Put back before the ASSERT, which would otherwise leave the test with SIGINT still ignored
    // in this process.
    sigaction(SIGINT, &previous, nullptr);
    ASSERT_TRUE(started) << error;
    child.sendSignal(SIGINT);
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
}

} // namespace
