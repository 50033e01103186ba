// FFMpeg_StartConvert: one job from the application's argument vector to a finished ffmpeg run.
#include "ArgumentTranslator.h"
#include "ConvertJob.h"
#include "StopRequests.h"
#include "fflib.h"

#include <exception>
#include <string>
#include <vector>

extern "C" int FFMpeg_StartConvert(int argc, char** argv, ConvertProgressCallback callback,
                                   void* callerObj) {
    // A stop written before this job started is consumed here and does not stop it.
    const std::uint64_t stopGeneration = fflib::observeStopGeneration();
    fflib::ConvertJob job(callback, callerObj, stopGeneration);
    try {
        if (argc < 1 || !argv) {
            job.reportError("The conversion was started without arguments.");
            return fflib::ConvertJob::Failed;
        }
        std::vector<std::string> jobArgs;
        for (int i = 0; i < argc; ++i)
            jobArgs.emplace_back(argv[i] ? argv[i] : "");
        const fflib::TranslatedArguments translated = fflib::translateJobArguments(jobArgs);
        if (!translated.ok()) {
            job.reportError(translated.error);
            return fflib::ConvertJob::Failed;
        }
        return job.run(fflib::ffmpegProgram(), translated.args);
    } catch (const std::exception& e) {
        job.reportError(std::string("The conversion could not run: ") + e.what());
    } catch (...) {
        job.reportError("The conversion could not run.");
    }
    return fflib::ConvertJob::Failed;
}
