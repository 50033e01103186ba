#pragma once
// What the benchmark programs share: the files to work on, wall-clock timing, running the
// reference tool as a child process, and the ratio each program prints as its last line.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start);

// The regular files of a folder, sorted, so every round sees them in the same order; none when
// the folder cannot be read.
std::vector<std::string> listFiles(const std::string& folder);

// The ROUNDS argument: at least one round; `fallback` when the argument is absent.
int roundsArgument(const char* text, int fallback);

struct FolderArguments {
    std::vector<std::string> files;
    int rounds = 0;
};

// Reads "FOLDER [ROUNDS]" (three rounds by default). Prints the usage or the problem and returns
// false when there is nothing to measure.
bool parseFolderArguments(int argc, char** argv, FolderArguments& arguments);

using FileWork = std::function<bool(const std::string& path)>;

// Wall seconds to run `work` on every file; counts the files it fails on into `failures`.
double timeAll(const std::vector<std::string>& files, const FileWork& work, int& failures);

// One piece of per-file work, named for the report.
struct NamedWork {
    std::string name;
    FileWork work;
};

// The whole of a per-file benchmark "NAME FOLDER [ROUNDS]": one untimed pass of `ours` (page
// cache and first-use costs), then rounds of `ours` followed by `theirs` over all files, so a
// busy moment on the machine hits both alike. Prints the time per file of each, and as the last
// line "<label>: <theirs / ours>x faster than <theirs.name>". Returns the exit status: 2 for bad
// arguments, 1 when either failed on a file (no ratio is printed then), else 0.
int comparePerFile(int argc, char** argv, const std::string& label, const NamedWork& ours,
                   const NamedWork& theirs);

// Runs arguments[0] (a path) through the child runner, stdin, stdout and stderr on /dev/null,
// and waits for it. True when it ran and exited with status 0.
bool runChild(const std::vector<std::string>& arguments);

// The middle value (the mean of the two middle ones for an even count); NaN when empty.
double median(std::vector<double> values);

// The last line of a benchmark: "<label>: <ratio><unit>", with `decimals` digits.
void printRatio(const std::string& label, double ratio, int decimals, const std::string& unit = "");

} // namespace bench
