// qk_bench_convert SOURCE WORKDIR ROUNDS
// Converts SOURCE to H.264/AAC MP4 ROUNDS times through FFMpeg_StartConvert and ROUNDS times
// through the ffmpeg program directly, alternating which goes first, and prints the wall-clock
// ratio ours/ffmpeg (median of the rounds) as the last line.
#include "BenchSupport.h"
#include "ConvertJob.h"
#include "fflib.h"

#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// Four encoder threads: the ratio then depends less on how busy the other cores are.
const std::vector<std::string> kEncodeOptions = {
    "-vcodec", "libx264", "-preset", "veryfast", "-threads", "4", "-acodec", "aac", "-y"};

// Raised by the job callback and by a failed ffmpeg run. Anything above zero makes main return 1
// without a ratio.
int failures = 0;

struct Timing {
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0; // of the finished child processes
};

// The system counts a child here after it has been waited for, so a run must reap its children
// before it returns. Seconds and microseconds are summed apart: 2 + 1 s with 700000 + 600000 us
// gives 4.3 s.
double childrenCpuSeconds() {
    rusage usage = {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The values in the braces are evaluated from left to right, so the wall clock is read before the
// second usage call and does not include it. The CPU time is a difference, because the system's
// counter runs over the whole life of this process.
template <typename Run> Timing measure(Run&& run) {
    const double cpuBefore = childrenCpuSeconds();
    const bench::Clock::time_point start = bench::Clock::now();
    run();
    return {bench::secondsSince(start), childrenCpuSeconds() - cpuBefore};
}

// ffmpeg applies options to the next file named, so the encoder options must stand between the
// source and the output.
std::vector<std::string> jobWords(const std::string& program, const std::string& source,
                                  const std::string& output) {
    std::vector<std::string> words = {program, "-i", source};
    words.insert(words.end(), kEncodeOptions.begin(), kEncodeOptions.end());
    words.push_back(output);
    return words;
}

// The pointers lead into the strings of words, which must stay alive and unchanged for as long as
// the result is used.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    return argv;
}

// The job's errors are learned here, from errorFlag; calls without it are ignored.
int countErrors(int, int, int errorFlag, const char* message, void*, double) {
    if (errorFlag) {
        std::fprintf(stderr, "job failed: %s\n", message);
        ++failures;
    }
    return 0;
}

Timing timeOurs(const std::string& source, const std::string& output) {
    // Both vectors are built before the clock starts and live until the conversion call has
    // returned.
    std::vector<std::string> words = jobWords("ffmain", source, output);
    std::vector<char*> argv = pointers(words);
    return measure(
        [&] { FFMpeg_StartConvert(int(argv.size()), argv.data(), countErrors, nullptr); });
}

Timing timeFfmpeg(const std::string& source, const std::string& output) {
    std::vector<std::string> words = jobWords(fflib::ffmpegProgram(), source, output);
    // Goes in at position 1, because the first word must remain the program to run.
    words.insert(words.begin() + 1, "-nostdin");
    return measure([&] {
        if (!bench::runChild(words)) {
            std::fprintf(stderr, "ffmpeg failed\n");
            ++failures;
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SOURCE WORKDIR ROUNDS\n", argv[0]);
        return 2;
    }
    const std::string source = argv[1];
    const std::string dir = argv[2];
    const int rounds = bench::roundsArgument(argv[3], 5);
    Timing ours, theirs;
    std::vector<double> wallRatios;
    for (int round = 0; round < rounds; ++round) {
        Timing oursRound, theirRound;
        // Whichever side goes first may find a colder file cache. Taking turns shares that out: in
        // four rounds each side goes first twice.
        if (round % 2 == 0) {
            oursRound = timeOurs(source, dir + "/ours.mp4");
            theirRound = timeFfmpeg(source, dir + "/ffmpeg.mp4");
        } else {
            theirRound = timeFfmpeg(source, dir + "/ffmpeg.mp4");
            oursRound = timeOurs(source, dir + "/ours.mp4");
        }
        std::printf("round %d: ours %.3f s (cpu %.2f s), ffmpeg %.3f s (cpu %.2f s)\n", round + 1,
                    oursRound.wallSeconds, oursRound.cpuSeconds, theirRound.wallSeconds,
                    theirRound.cpuSeconds);
        // Ours over ffmpeg, so lower is better here: 6.3 s against 6.0 s gives 1.05. The test
        // keeps a zero time out of the division.
        if (theirRound.wallSeconds > 0.0)
            wallRatios.push_back(oursRound.wallSeconds / theirRound.wallSeconds);
        ours.wallSeconds += oursRound.wallSeconds;
        ours.cpuSeconds += oursRound.cpuSeconds;
        theirs.wallSeconds += theirRound.wallSeconds;
        theirs.cpuSeconds += theirRound.cpuSeconds;
    }
    // A failed conversion may stop early and look fast, so one failure discards the result. The
    // CPU test protects the division below.
    if (failures > 0 || wallRatios.empty() || theirs.cpuSeconds <= 0.0)
        return 1;
    // Sums let a long round weigh more than a short one. The last line does not: ratios of 1.02,
    // 1.05 and 1.90 give 1.05.
    std::printf("total wall ratio: %.3f, cpu ratio: %.3f\n", ours.wallSeconds / theirs.wallSeconds,
                ours.cpuSeconds / theirs.cpuSeconds);
    // The median of the paired rounds: a neighbour's burst of work spoils one pair, not the result.
    bench::printRatio("convert overhead", bench::median(wallRatios), 3);
    return 0;
}
