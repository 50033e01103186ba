// Probes every file of a folder with FFMpeg_AVInfo in this process and with one ffprobe run per
// file, alternating over a few rounds, and prints how many times faster the in-process probe is.
//   qk_bench_probe FOLDER [ROUNDS]
#include "fflib.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

bool probeInProcess(const std::string& path) {
    MediaInfo info = {};
    std::snprintf(info.filename, sizeof info.filename, "%s", path.c_str());
    StreamInfo* streams = nullptr;
    const int result = FFMpeg_AVInfo(&info, &streams);
    FFMpeg_FreeStreamInfo(streams);
    return result == 0 && info.filesize > 0;
}

// ffprobe asked for the same facts: container and every stream, output discarded.
bool probeWithFfprobe(const std::string& path) {
    const char* program = std::getenv("QK_FFPROBE");
    if (!program || !*program)
        program = QK_FFPROBE_PROGRAM;
    const std::string url = "file:" + path;
    const char* argv[] = {program,         "-v",        "error", "-show_format",
                          "-show_streams", url.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program, &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <typename Probe>
double timeAll(const std::vector<std::string>& files, Probe probe, int& failures) {
    const Clock::time_point start = Clock::now();
    for (const std::string& file : files)
        if (!probe(file))
            ++failures;
    return secondsSince(start);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> files = filesIn(argv[1]);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (files.empty()) {
        std::fprintf(stderr, "no files in %s\n", argv[1]);
        return 2;
    }
    int warmFailures = 0;
    timeAll(files, probeInProcess, warmFailures); // page cache and first-use costs, untimed

    double oursSeconds = 0.0;
    double ffprobeSeconds = 0.0;
    int oursFailures = 0;
    int ffprobeFailures = 0;
    for (int round = 0; round < rounds; ++round) {
        oursSeconds += timeAll(files, probeInProcess, oursFailures);
        ffprobeSeconds += timeAll(files, probeWithFfprobe, ffprobeFailures);
    }
    const double probes = double(files.size()) * rounds;
    std::printf("files: %zu, rounds: %d\n", files.size(), rounds);
    std::printf("FFMpeg_AVInfo: %.3f ms per file (%d failed)\n", oursSeconds * 1000 / probes,
                oursFailures);
    std::printf("ffprobe:       %.3f ms per file (%d failed)\n", ffprobeSeconds * 1000 / probes,
                ffprobeFailures);
    if (oursFailures > 0 || ffprobeFailures > 0) {
        std::printf("probe: failed on some files\n");
        return 1;
    }
    std::printf("probe: %.1fx faster than ffprobe\n", ffprobeSeconds / oursSeconds);
    return 0;
}
