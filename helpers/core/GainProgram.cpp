/*
 * Runs one gain program from arguments to exit code. The request is parsed, the file measured and
 * the plan printed; only with the apply switch is the file changed, by lossless steps where
 * possible and otherwise by re-encoding. The program kind selects the option set, the report's
 * wording and stream, and whether lossless steps are considered. A failed stage returns at once,
 * so later stages can rely on a valid request and a finished measurement.
 */
#include "GainProgram.h"

#include "GainArguments.h"
#include "GainPlan.h"
#include "GainRewriter.h"
#include "GainScale.h"
#include "LoudnessAnalyzer.h"
#include "ReplacementFile.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdio>
#include <string>
#include <vector>

namespace gaincore {
namespace {

// The codes tell the stages apart: 1 means nothing was measured, 3 means the analysis was printed
// but the change failed.
constexpr int kExitDone = 0;
constexpr int kExitNotMeasured = 1;
constexpr int kExitUsage = 2;
constexpr int kExitChangeFailed = 3;

const char* usageText(GainProgramKind kind) {
    return kind == GainProgramKind::Wav
               ? "usage: WavGainApp [-n] [-g DB] [-y] FILE\n"
                 "  -g DB  target level as an offset from 89 dB\n"
                 "  -y     change the file in place (otherwise only analyse)\n"
                 "  -n     allow the change to clip (by default it stays below full scale)\n"
               : "usage: aacgain [-r] [-k] [-c] [-d DB] FILE\n"
                 "  -d DB  target level as an offset from 89 dB\n"
                 "  -r     change the file in place (otherwise only analyse)\n"
                 "  -k     keep the change below full scale\n"
                 "  -c     allow the change to clip\n";
}

const char* methodText(RewriteMethod method) {
    switch (method) {
    case RewriteMethod::Unchanged:
        return "none needed";
    case RewriteMethod::LosslessMp3:
        return "lossless MP3 gain steps";
    case RewriteMethod::Reencoded:
        return "re-encoded";
    case RewriteMethod::None:
        break;
    }
    return "none";
}

} // namespace

int runGainProgram(GainProgramKind kind, int argc, char** argv) {
    // The WAV program reports on standard error, the AAC/MP3 program on standard output.
    FILE* report = kind == GainProgramKind::Wav ? stderr : stdout;
    // Skips the program name, so argc must be at least 1.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const GainRequest request =
        kind == GainProgramKind::Wav ? parseWavGainArguments(args) : parseAacGainArguments(args);
    if (!request.valid) {
        std::fprintf(stderr, "%s\n%s", request.error.c_str(), usageText(kind));
        return kExitUsage;
    }
    // Installed before the first ReplacementFile exists, so a signal during a change finds the
    // handler in place.
    ReplacementFile::installSignalCleanup();
    // The WAV program reports on standard error, where the libraries log too: a decoder's
    // complaint must not come before the labels.
    av_log_set_level(kind == GainProgramKind::Wav ? AV_LOG_QUIET : AV_LOG_ERROR);

    const LoudnessMeasurement measurement = measureLoudness(request.path);
    if (!measurement.ok) {
        std::fprintf(report, "Not measured: %s\n", measurement.error.c_str());
        return kExitNotMeasured;
    }
    const GainPlan plan = planGain(measurement, request);
    const std::string text =
        kind == GainProgramKind::Wav ? wavGainReport(plan) : aacGainReport(plan);
    std::fputs(text.c_str(), report);
    // Pushes the analysis out before the slow change starts; a signal handler that ends the
    // process with _exit would lose buffered text.
    std::fflush(report);
    if (!request.apply)
        return kExitDone;

    const bool lossless = kind == GainProgramKind::AacMp3 && canChangeLosslessly(measurement);
    RewriteResult result = lossless ? applyMp3Steps(request.path, plan.appliedMp3Steps)
                                    : reencodeWithGain(request.path, measurement, plan.appliedDb);
    // A failed lossless attempt has not replaced the file, so this starts from the original again
    // and uses the decibel figure instead of whole steps.
    if (!result.ok && lossless) // mp3gain refused the file: fall back to re-encoding
        result = reencodeWithGain(request.path, measurement, plan.appliedDb);
    if (!result.ok) {
        std::fprintf(report, "Not changed: %s\n", result.error.c_str());
        return kExitChangeFailed;
    }
    // Whole steps rarely equal the planned decibels, so the figure follows the method used: 1 step
    // is reported as 1.505150 dB even if the plan said 2.
    const double appliedDb = result.method == RewriteMethod::LosslessMp3
                                 ? plan.appliedMp3Steps * kMp3StepDb
                                 : plan.appliedDb;
    std::fprintf(report, "Applied gain: %f dB (%s)\n",
                 result.method == RewriteMethod::Unchanged ? 0.0 : appliedDb,
                 methodText(result.method));
    return kExitDone;
}

} // namespace gaincore
