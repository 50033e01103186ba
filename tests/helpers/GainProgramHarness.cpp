/*
 * Runs the gain programs and ffmpeg as child processes and turns their printed text into numbers
 * that tests can compare. A measurement goes from analysedLevel through runGain, which picks the
 * stream holding the report, to labelValue, which parses it. ffmpegIntegratedLufs gives an
 * independent reference by the same kind of text search. Both parsers return NaN when their key is
 * absent, and NaN fails a nearness check instead of passing as a level.
 */
#include "GainProgramHarness.h"

#include "Fixtures.h"
#include "process/RunCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace gaintest {

std::string programPath(const std::string& name) {
    const char* dir = std::getenv("QK_HELPERS_DIR");
    // The fallback to the current folder also keeps a null pointer out of the string constructor.
    return std::string(dir ? dir : ".") + "/wavAndAacGain/" + name;
}

ProgramOutput runGain(const std::string& name, const std::vector<std::string>& args) {
    childproc::Command command;
    command.argv = {programPath(name)};
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    command.standardOutput = childproc::Output::Pipe;
    command.standardError = childproc::Output::Pipe;
    childproc::RunResult run = childproc::runCommand(command);
    ProgramOutput result;
    result.exitCode = run.exitCode();
    result.standardOutput = std::move(run.standardOutput);
    result.standardError = std::move(run.standardError);
    // Read from `result`, because the strings in `run` have just been moved from. The name must
    // match exactly; any other name selects standard output.
    result.report = name == "WavGainApp" ? result.standardError : result.standardOutput;
    return result;
}

// The caller owns the child. A failed start is recorded as a test failure without ending the test,
// so check for null before using the result.
std::unique_ptr<childproc::ChildProcess> startGain(const std::string& name,
                                                   const std::vector<std::string>& args) {
    childproc::Command command;
    command.argv = {programPath(name)};
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    auto child = std::make_unique<childproc::ChildProcess>();
    std::string error;
    if (!child->start(command, error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return child;
}

double labelValue(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    if (at == std::string::npos)
        return NAN;
    return std::strtod(text.c_str() + at + label.size(), nullptr);
}

double analysedLevel(const std::string& name, const std::string& path) {
    const ProgramOutput out = name == "WavGainApp" ? runGain(name, {"-n", "-g", "0", path})
                                                   : runGain(name, {"-d", "0", path});
    EXPECT_EQ(out.exitCode, 0) << out.report;
    // With offset 0 the change is 89 minus the level, so a change of -4.5 means 93.5.
    return 89.0 - labelValue(out.report, "change:");
}

double ffmpegIntegratedLufs(const std::string& path) {
    std::string out;
    fixtures::runProgram({QK_FFMPEG_PROGRAM, "-nostdin", "-hide_banner", "-loglevel", "error", "-i",
                          "file:" + path, "-map", "0:a:0", "-af",
                          "ebur128=metadata=1,ametadata=mode=print:key=lavfi.r128.I:file=-", "-f",
                          "null", "-"},
                         &out);
    const std::string key = "lavfi.r128.I=";
    const size_t at = out.rfind(key);
    // The filter prints a running value for each audio frame; the last one covers the whole file,
    // hence the search from the end.
    return at == std::string::npos ? NAN : std::strtod(out.c_str() + at + key.size(), nullptr);
}

std::vector<std::string> musicLikeInput(double seconds, double gainDb) {
    char source[512];
    // The bar separates the left and right expressions. Arguments 4.0 and -6.0 end the graph with
    // "d=4.000,volume=-6.00dB".
    std::snprintf(source, sizeof source,
                  "aevalsrc=exprs='0.3*sin(2*PI*440*t)*(0.7+0.3*sin(2*PI*1.3*t))"
                  "+0.1*sin(2*PI*1320*t)|0.25*sin(2*PI*554*t+1)*(0.6+0.4*sin(2*PI*0.7*t))"
                  "':s=44100:d=%.3f,volume=%.2fdB",
                  seconds, gainDb);
    return {"-f", "lavfi", "-i", source};
}

std::string copyInto(const std::string& source, const std::string& folder,
                     const std::string& name) {
    const fs::path target = fs::path(folder) / name;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    return target.string();
}

std::string sha256(const std::string& path) {
    std::string out;
    fixtures::runProgram({"/usr/bin/sha256sum", path}, &out);
    // sha256sum prints 64 hex digits before the file name.
    return out.substr(0, 64);
}

} // namespace gaintest
