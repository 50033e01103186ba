// Probes every file of a folder with FFMpeg_AVInfo in this process and with one ffprobe run per
// file, alternating over a few rounds, and prints how many times faster the in-process probe is.
//   qk_bench_probe FOLDER [ROUNDS]
#include "BenchSupport.h"
#include "fflib.h"

#include <cstdio>
#include <cstdlib>
#include <string>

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
    return bench::comparePerFile(argc, argv, "probe", {"FFMpeg_AVInfo", probeInProcess},
                                 {"ffprobe", probeWithFfprobe});
}
