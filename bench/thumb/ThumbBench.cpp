// Makes a full-size first-frame thumbnail of every file of a folder, through qxdec in this
// process (the calls the engine makes) and with one ffmpegthumbnailer run per file writing raw
// RGB, alternating over a few rounds, and prints how many times faster qxdec is.
//   qk_bench_thumb FOLDER [ROUNDS]
#include "qxdec.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

bool thumbnailInProcess(const std::string& path) {
    KNYHandle handle = 0;
    if (KNYStartDecode(path.c_str(), -1, 0, &handle) != kKNYOk)
        return false;
    bool made = false;
    KNYMediaInfo* info = nullptr;
    if (KNYGetMediaInfoFromHandle(handle, &info) == kKNYOk && info->video_stream_count > 0) {
        DecodedFrame* frame = nullptr;
        made = KNYDecodeVideoNext(handle, kKNYPixelFormatRGBA, &frame) == kKNYOk &&
               frame->data_size > 0;
        KNYFreeFrame(frame);
    }
    KNYFreeMediaInfo(info);
    KNYEndDecode(handle);
    return made;
}

// The same picture from ffmpegthumbnailer: first frame, original size, raw RGB, discarded.
bool thumbnailWithTool(const std::string& path) {
    const char* program = std::getenv("QK_FFMPEGTHUMBNAILER");
    if (!program || !*program)
        program = "/usr/bin/ffmpegthumbnailer";
    const std::string input = "-i" + path;
    const char* argv[] = {program, input.c_str(), "-o/dev/null", "-s0", "-t0", "-crgb", nullptr};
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

template <typename Thumbnail>
double timeAll(const std::vector<std::string>& files, Thumbnail thumbnail, int& failures) {
    const Clock::time_point start = Clock::now();
    for (const std::string& file : files)
        if (!thumbnail(file))
            ++failures;
    return std::chrono::duration<double>(Clock::now() - start).count();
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
    timeAll(files, thumbnailInProcess, warmFailures); // page cache and first-use costs, untimed

    double oursSeconds = 0.0;
    double toolSeconds = 0.0;
    int oursFailures = 0;
    int toolFailures = 0;
    for (int round = 0; round < rounds; ++round) {
        oursSeconds += timeAll(files, thumbnailInProcess, oursFailures);
        toolSeconds += timeAll(files, thumbnailWithTool, toolFailures);
    }
    const double thumbnails = double(files.size()) * rounds;
    std::printf("files: %zu, rounds: %d\n", files.size(), rounds);
    std::printf("qxdec:              %.3f ms per thumbnail (%d failed)\n",
                oursSeconds * 1000 / thumbnails, oursFailures);
    std::printf("ffmpegthumbnailer:  %.3f ms per thumbnail (%d failed)\n",
                toolSeconds * 1000 / thumbnails, toolFailures);
    if (oursFailures > 0 || toolFailures > 0) {
        std::printf("thumb: failed on some files\n");
        return 1;
    }
    std::printf("thumb: %.1fx faster than ffmpegthumbnailer\n", toolSeconds / oursSeconds);
    return 0;
}
