/*
 * Times work over a folder's files and reduces the times to a ratio. comparePerFile is the
 * complete sequence: it parses the arguments into a file list and a round count, runs both sides
 * through timeAll, and prints the ratio if neither side failed. The remaining functions also serve
 * programs that order their own rounds. Nothing is kept between calls; failure counts live with
 * the caller.
 */
#include "BenchSupport.h"

#include "process/RunCommand.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace bench {

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::string> listFiles(const std::string& folder) {
    std::vector<std::string> files;
    try {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path().string());
    } catch (const std::filesystem::filesystem_error&) {
        // A listing cut short by an error is dropped whole, so a part of the folder is never
        // measured as if it were all of it.
        return {};
    }
    std::sort(files.begin(), files.end());
    return files;
}

int roundsArgument(const char* text, int fallback) {
    // atoi gives 0 for text that is no number, so "abc", "0" and "-4" all become 1. The fallback
    // is returned as it is.
    return text ? std::max(1, std::atoi(text)) : fallback;
}

bool parseFolderArguments(int argc, char** argv, FolderArguments& arguments) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [ROUNDS]\n", argv[0]);
        return false;
    }
    arguments.files = listFiles(argv[1]);
    arguments.rounds = roundsArgument(argc > 2 ? argv[2] : nullptr, 3);
    if (arguments.files.empty()) {
        std::fprintf(stderr, "no files in %s\n", argv[1]);
        return false;
    }
    return true;
}

double timeAll(const std::vector<std::string>& files, const FileWork& work, int& failures) {
    const Clock::time_point start = Clock::now();
    // Failures are added to the caller's count, which must start at a set value and can run on
    // over several rounds. The time of a failed file still counts.
    for (const std::string& file : files)
        if (!work(file))
            ++failures;
    return secondsSince(start);
}

int comparePerFile(int argc, char** argv, const std::string& label, const NamedWork& ours,
                   const NamedWork& theirs) {
    FolderArguments arguments;
    if (!parseFolderArguments(argc, argv, arguments))
        return 2;
    const std::vector<std::string>& files = arguments.files;
    // Kept apart so that the untimed pass adds nothing to the reported failures.
    int warmFailures = 0;
    timeAll(files, ours.work, warmFailures);
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    int oursFailures = 0;
    int theirsFailures = 0;
    for (int round = 0; round < arguments.rounds; ++round) {
        oursSeconds += timeAll(files, ours.work, oursFailures);
        theirsSeconds += timeAll(files, theirs.work, theirsFailures);
    }
    // With 20 files and 3 rounds there are 60 runs, so a total of 1.2 s prints as 20 ms per file.
    // The failure counts are over the same 60 runs.
    const double runs = double(files.size()) * arguments.rounds;
    // Room for the longer name, its colon and one space, which lines up the two times.
    const int width = int(std::max(ours.name.size(), theirs.name.size())) + 2;
    std::printf("files: %zu, rounds: %d\n", files.size(), arguments.rounds);
    std::printf("%-*s%.3f ms per file (%d failed)\n", width, (ours.name + ":").c_str(),
                oursSeconds * 1000 / runs, oursFailures);
    std::printf("%-*s%.3f ms per file (%d failed)\n", width, (theirs.name + ":").c_str(),
                theirsSeconds * 1000 / runs, theirsFailures);
    if (oursFailures > 0 || theirsFailures > 0) {
        std::printf("%s: failed on some files\n", label.c_str());
        return 1;
    }
    printRatio(label, theirsSeconds / oursSeconds, 1, "x faster than " + theirs.name);
    return 0;
}

bool runChild(const std::vector<std::string>& arguments) {
    childproc::Command command;
    command.argv = arguments;
    return childproc::runCommand(command).succeeded();
}

// The values come in by copy, so sorting leaves the caller's order alone. For 4, 1, 3, 2 the
// middle index is 2 and the result is (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void printRatio(const std::string& label, double ratio, int decimals, const std::string& unit) {
    std::printf("%s: %.*f%s\n", label.c_str(), decimals, ratio, unit.c_str());
    // Output to a pipe is buffered, so the flush hands the line over at once.
    std::fflush(stdout);
}

} // namespace bench
