// Probes every file of a folder with FFMpeg_AVInfo in this process and with one ffprobe run per
// file, alternating over a few rounds, and prints how many times faster the in-process probe is.
//   qk_bench_probe FOLDER [ROUNDS]
#include "BenchSupport.h"
#include "fflib.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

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
    return bench::runChild(
        {program, "-v", "error", "-show_format", "-show_streams", "file:" + path});
}

} // namespace

int main(int argc, char** argv) {
    bench::FolderArguments arguments;
    if (!bench::parseFolderArguments(argc, argv, arguments))
        return 2;
    const std::vector<std::string>& files = arguments.files;
    const int rounds = arguments.rounds;
    const bench::RoundTotals totals =
        bench::timeRounds(files, rounds, probeInProcess, probeWithFfprobe);
    const double probes = double(files.size()) * rounds;
    std::printf("files: %zu, rounds: %d\n", files.size(), rounds);
    std::printf("FFMpeg_AVInfo: %.3f ms per file (%d failed)\n", totals.oursSeconds * 1000 / probes,
                totals.oursFailures);
    std::printf("ffprobe:       %.3f ms per file (%d failed)\n",
                totals.theirsSeconds * 1000 / probes, totals.theirsFailures);
    if (totals.oursFailures > 0 || totals.theirsFailures > 0) {
        std::printf("probe: failed on some files\n");
        return 1;
    }
    bench::printRatio("probe", totals.theirsSeconds / totals.oursSeconds, 1,
                      "x faster than ffprobe");
    return 0;
}
