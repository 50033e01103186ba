#pragma once
// Runs one translated job through the ffmpeg program on the calling thread: reads its progress
// and error stream in a poll loop, reports progress through the job's callback (the child is
// stopped while the callback runs, so a caller that blocks there pauses the encoder), honours
// stop requests, and reports a failure exactly once with ffmpeg's own last error lines.
#include "fflib.h"
#include "process/ProgramPaths.h"

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace fflib {

class ConvertJob {
public:
    enum Result { Finished = 0, Stopped = 1, Failed = -1 };

    // `stopGeneration` is the stop generation observed when the job was started.
    ConvertJob(ConvertProgressCallback callback, void* callerObj, std::uint64_t stopGeneration)
        : m_callback(callback), m_callerObj(callerObj), m_stopGeneration(stopGeneration) {}

    // `args` are ffmpeg's arguments after the program name.
    Result run(const std::string& program, const std::vector<std::string>& args);

    // Calls back once with the error flag; later calls do nothing.
    void reportError(const std::string& message);

    // Where the loop stands after reading the child's streams, just before it looks for a stop
    // request. Tests use it to raise a stop at an exact moment of the job.
    struct LoopMoment {
        pid_t child = -1;
        bool progressEnded = false; // ffmpeg sent its last progress block
        bool streamsClosed = false; // both streams reached their end
    };
    void setLoopObserver(std::function<void(const LoopMoment&)> observer) {
        m_loopObserver = std::move(observer);
    }

private:
    ConvertProgressCallback m_callback = nullptr;
    void* m_callerObj = nullptr;
    std::uint64_t m_stopGeneration = 0;
    double m_secondsDone = 0.0;
    bool m_errorReported = false;
    std::function<void(const LoopMoment&)> m_loopObserver;
};

// The program that runs jobs: the project's one ffmpeg setting.
using childproc::ffmpegProgram;

} // namespace fflib
