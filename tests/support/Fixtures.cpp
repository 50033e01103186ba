/*
 * Makes small test files, mostly by running ffmpeg, and caches them by name in one folder, so a
 * recipe runs only while its file is absent. The audio and video recipes put the duration into
 * both the file name and the arguments, which keeps different lengths apart. The cache looks at
 * the name alone, so a recipe with changed arguments needs a new name or an emptied folder. Both
 * ffmpeg and ffprobe are started through runProgram.
 */
#include "Fixtures.h"

#include "process/RunCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fixtures {

std::string fixtureDir() {
    const char* env = std::getenv("QK_FIXTURE_DIR");
    // A variable that is set but empty counts as unset.
    std::string dir = env && *env ? env : "/tmp/qk-test-fixtures";
    fs::create_directories(dir);
    return dir;
}

int runProgram(const std::vector<std::string>& argv, std::string* output) {
    childproc::Command command;
    command.argv = argv;
    command.standardOutput = childproc::Output::Pipe;
    command.standardError = childproc::Output::Inherit; // a failing tool says why in the test log
    const childproc::RunResult result = childproc::runCommand(command);
    // Appended, not assigned: text already in *output stays in front.
    if (output)
        output->append(result.standardOutput);
    return result.exitCode();
}

std::string generate(const std::string& fileName, const std::vector<std::string>& ffmpegArgs) {
    const fs::path target = fs::path(fixtureDir()) / fileName;
    if (fs::exists(target))
        return target.string();
    // Keep the extension last so ffmpeg picks the container from it.
    // Unique per process and per call, so threads and processes never share a temporary file.
    static std::atomic<unsigned> calls{0};
    // The temporary file sits in the target's own folder, so the rename stays on one file system
    // and the finished file appears in one step.
    const fs::path aside =
        target.parent_path() / (".tmp-" + std::to_string(getpid()) + "-" + std::to_string(calls++) +
                                "-" + target.filename().string());
    std::vector<std::string> argv = {QK_FFMPEG_PROGRAM, "-y", "-hide_banner", "-loglevel", "error"};
    argv.insert(argv.end(), ffmpegArgs.begin(), ffmpegArgs.end());
    argv.push_back(aside.string());
    if (runProgram(argv) != 0) {
        std::error_code ec;
        fs::remove(aside, ec);
        ADD_FAILURE() << "could not generate fixture " << fileName;
        return "";
    }
    fs::rename(aside, target);
    return target.string();
}

// Three fixed decimals give one spelling per length: 2 and 2.0 both become "2.000", hence
// "video-only-2.000.mp4".
static std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

std::string videoWithAudio(double seconds) {
    const std::string t = secondsText(seconds);
    return generate("video-audio-" + t + ".mp4",
                    {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=" + t, "-f",
                     "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + t, "-ac",
                     "2", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a",
                     "aac", "-shortest"});
}

std::string videoOnly(double seconds) {
    const std::string t = secondsText(seconds);
    return generate("video-only-" + t + ".mp4",
                    {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=" + t, "-c:v",
                     "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
}

std::string audioOnly(double seconds) {
    const std::string t = secondsText(seconds);
    return generate("audio-" + t + ".wav",
                    {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + t,
                     "-ac", "2", "-c:a", "pcm_s16le"});
}

std::string textFile() {
    const fs::path p = fs::path(fixtureDir()) / "not-media.txt";
    if (!fs::exists(p))
        std::ofstream(p) << "This is a text file, not media.\n";
    return p.string();
}

std::string emptyFile() {
    const fs::path p = fs::path(fixtureDir()) / "empty.mp4";
    if (!fs::exists(p))
        std::ofstream(p).close();
    return p.string();
}

std::string probeValue(const std::string& path, const std::string& streamSelector,
                       const std::string& entry) {
    std::vector<std::string> argv = {QK_FFPROBE_PROGRAM, "-v", "error"};
    if (!streamSelector.empty()) {
        argv.push_back("-select_streams");
        argv.push_back(streamSelector);
    }
    // nw=1 and nk=1 drop the section wrappers and the keys, leaving the bare value. The "file:"
    // prefix keeps a path with a colon in it from being read as a protocol.
    argv.insert(argv.end(), {"-show_entries", entry, "-of", "default=nw=1:nk=1", "file:" + path});
    std::string out;
    runProgram(argv, &out);
    // Only line ends at the very end go; when several streams match, the values stay separated by
    // newlines.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// Gives -1 when ffprobe printed nothing. Text that does not start with a number gives 0, as strtod
// does.
double probeDuration(const std::string& path) {
    const std::string text = probeValue(path, "", "format=duration");
    return text.empty() ? -1.0 : std::strtod(text.c_str(), nullptr);
}

} // namespace fixtures
