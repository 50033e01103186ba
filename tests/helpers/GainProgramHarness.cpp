#include "GainProgramHarness.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace gaintest {
namespace {

std::vector<char*> argvOf(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return args;
}

} // namespace

std::string programPath(const std::string& name) {
    const char* dir = std::getenv("QK_HELPERS_DIR");
    return std::string(dir ? dir : ".") + "/wavAndAacGain/" + name;
}

ProgramOutput runGain(const std::string& name, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {programPath(name)};
    argv.insert(argv.end(), args.begin(), args.end());
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    ProgramOutput result;
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return result;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        execv(argv[0].c_str(), argvOf(argv).data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.standardOutput, &result.standardError};
    int open = 2;
    while (open > 0 && poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, size_t(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.report = name == "WavGainApp" ? result.standardError : result.standardOutput;
    return result;
}

pid_t startGain(const std::string& name, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {programPath(name)};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_RDWR);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execv(argv[0].c_str(), argvOf(argv).data());
        _exit(127);
    }
    return pid;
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
    return at == std::string::npos ? NAN : std::strtod(out.c_str() + at + key.size(), nullptr);
}

std::vector<std::string> musicLikeInput(double seconds, double gainDb) {
    char source[512];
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
    return out.substr(0, 64);
}

} // namespace gaintest
