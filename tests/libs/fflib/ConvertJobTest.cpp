// Jobs through the real ffmpeg program: progress, failures, stop, pause and a missing program.
#include "ConvertJob.h"
#include "ErrorTail.h"
#include "Fixtures.h"
#include "ProgressParser.h"
#include "StopRequests.h"
#include "TempDir.h"
#include "fflib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What one job reported through its callback; `onProgress` may block or act mid-job.
struct JobReport {
    // Seconds from each call without an error, in arrival order. Repeated values are kept, since
    // the tests compare neighbours and look up single entries.
    std::vector<double> progress;
    std::vector<std::string> errors;
    // Runs after the value has been recorded and before the answer is read, so it can still change
    // `answerStop` for the same call.
    std::function<void(double)> onProgress;
    bool answerStop = false; // what the callback answers from then on: non-zero asks to stop
};

// The C callback of every job here. `callerObj` is the JobReport that runJob passed in, so it must
// outlive the job. An error is recorded and answered with 0, without reaching `onProgress`; a null
// message is kept as an empty string, so that the error still counts.
int recordCallback(int, int, int errorFlag, const char* message, void* callerObj, double seconds) {
    auto* report = static_cast<JobReport*>(callerObj);
    if (errorFlag) {
        report->errors.push_back(message ? message : "");
        return 0;
    }
    report->progress.push_back(seconds);
    // Most tests leave the hook empty, and calling an empty std::function would throw through the
    // library.
    if (report->onProgress)
        report->onProgress(seconds);
    return report->answerStop ? 1 : 0;
}

// Takes the words by value because argv needs writable characters. The pointers refer to this
// copy, which lives until FFMpeg_StartConvert returns; the count alone marks the end, as no null
// pointer is appended.
int runJob(std::vector<std::string> words, JobReport& report) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    return FFMpeg_StartConvert(int(argv.size()), argv.data(), recordCallback, &report);
}

// Each job's files in a folder of their own, removed with the test.
using TempDir = fixtures::TempDir;

// A source that ffmpeg reads at its own pace ("-re"), so the job lasts as long as the source.
std::vector<std::string> realTimeJob(const std::string& output, double seconds = 10.0) {
    // The first word takes the program name's place in argv. Reports come about every 0.1 s, so a
    // test that waits for 0.5 s of progress acts close to that point.
    return {"ffmain",
            "-re",
            "-i",
            fixtures::videoWithAudio(seconds),
            "-vcodec",
            "libx264",
            "-preset",
            "ultrafast",
            "-acodec",
            "aac",
            "-stats_period",
            "0.1",
            output};
}

// Our ffmpeg child, found in /proc (0 when there is none), and its state letter (R, S, T, ...).
pid_t childFfmpeg(char* state = nullptr) {
    // Kept as text, because it is compared with the parent field of the stat line exactly as read.
    const std::string parent = std::to_string(getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, comm, stateText, ppid;
        // Entries that are not processes, and processes that vanish during the walk, give no four
        // fields and are passed over.
        if (!(stat >> pid >> comm >> stateText >> ppid))
            continue;
        // The kernel puts the command name in parentheses. Asking for our own pid as parent leaves
        // out an ffmpeg started by another process.
        if (comm == "(ffmpeg)" && ppid == parent) {
            if (state)
                *state = stateText[0];
            return pid_t(std::stoi(pid));
        }
    }
    return 0;
}

// Pipes hand over bytes in pieces of any size: every cut of the stream reads the same.
TEST(ConvertJob, ProgressAndErrorStreamsReadTheSameHoweverTheyArrive) {
    // Four blocks, each closed by a "progress=" line. The first has no time yet, the third steps
    // back from 1.5 s to 1.4 s, and the last gives the 2.04 s that must remain.
    const std::string progressText = "frame=1\nout_time_us=N/A\nprogress=continue\n"
                                     "out_time_us=1500000\nout_time_ms=1500000\nprogress=continue\n"
                                     "out_time_us=1400000\nprogress=continue\n"
                                     "out_time_us=2040000\nprogress=end\n";
    // Of the four lines with text, the last three are expected back: the encoder's address, the
    // "file:" prefix and the blank line are gone. The final line has no line break and must still
    // be reported.
    const std::string errorText = "x264 [error]: invalid profile: p\n"
                                  "[libx264 @ 0x55d0c0de] Error setting profile p.\n\n"
                                  "file:/in/a b.mp4: Invalid data found\nConversion failed!";
    // Running up to and including size() also tries an empty first piece and an empty second one.
    for (size_t cut = 0; cut <= progressText.size(); ++cut) {
        // A new parser for each cut, so no half-read line is carried over from the cut before.
        fflib::ProgressParser parser;
        const int blocks =
            parser.feed(progressText.substr(0, cut)) + parser.feed(progressText.substr(cut));
        EXPECT_EQ(blocks, 4) << cut;
        EXPECT_DOUBLE_EQ(parser.secondsDone(), 2.04) << cut;
    }
    for (size_t cut = 0; cut <= errorText.size(); ++cut) {
        fflib::ErrorTail tail(3);
        tail.feed(errorText.substr(0, cut));
        tail.feed(errorText.substr(cut));
        EXPECT_EQ(tail.message(), "libx264: Error setting profile p.\n"
                                  "/in/a b.mp4: Invalid data found\nConversion failed!")
            << cut;
    }
}

TEST(ConvertJob, ProgressNeverGoesBackAndEndsNearTheDuration) {
    TempDir dir;
    // Names that an option parser or a protocol would misread.
    const std::string input = dir.file("-clip: [1], 'a'.mp4");
    fs::copy_file(fixtures::videoWithAudio(10.0), input);
    const std::string output = dir.file("-out, [x]: 'y'.mp4");
    JobReport report;
    // h264_videotoolbox and -allow_sw belong to Apple's encoder, which a Linux ffmpeg does not
    // have. Success here needs the library to exchange them for something this system can run.
    const int result =
        runJob({"ffmain", "-i", input, "-allow_sw", "1", "-vcodec", "h264_videotoolbox", "-preset",
                "ultrafast", "-acodec", "aac", "-stats_period", "0.05", output},
               report);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(report.errors.empty());
    // Fatal, since back() below must not be called on an empty list and the order check needs at
    // least two values.
    ASSERT_GE(report.progress.size(), 2u);
    for (size_t i = 1; i < report.progress.size(); ++i)
        EXPECT_GE(report.progress[i], report.progress[i - 1]) << "call " << i;
    EXPECT_NEAR(report.progress.back(), 10.0, 0.3);
    EXPECT_NEAR(fixtures::probeDuration(output), 10.0, 0.3);
    // Reads the codec of the first video stream, which is h264 whichever encoder produced it.
    EXPECT_EQ(fixtures::probeValue(output, "v:0", "stream=codec_name"), "h264");
}

TEST(ConvertJob, FailedJobsCallBackOnceWithTheCause) {
    TempDir dir;
    const std::string input = fixtures::videoWithAudio(2.0);
    // An unknown encoder, an absent input and a value that is not a number: each must end in -1
    // and one error that contains `causePart`.
    struct Case {
        std::vector<std::string> job;
        const char* causePart;
    } cases[] = {
        {{"ffmain", "-i", input, "-vcodec", "nosuchencoder", dir.file("a.mp4")}, "nosuchencoder"},
        {{"ffmain", "-i", dir.file("missing.mp4"), dir.file("b.mp4")}, "No such file"},
        {{"ffmain", "-i", input, "-vol", "loud", dir.file("c.mp4")}, "loud"},
    };
    for (auto& c : cases) {
        JobReport report;
        EXPECT_EQ(runJob(c.job, report), -1) << c.causePart;
        // Fatal because errors[0] is read next; a second callback for the same failure would also
        // be caught here.
        ASSERT_EQ(report.errors.size(), 1u) << c.causePart;
        EXPECT_NE(report.errors[0].find(c.causePart), std::string::npos) << report.errors[0];
        // The paths given to ffmpeg carry a "file:" prefix, which must not show up in the text for
        // the user.
        EXPECT_EQ(report.errors[0].find("file:/"), std::string::npos) << report.errors[0];
    }
}

TEST(ConvertJob, StopLeavesAPlayableFileAndTheNextJobRuns) {
    TempDir dir;
    const std::string stopped = dir.file("stopped.mp4");
    JobReport report;
    std::atomic<bool> stopSent{false};
    std::chrono::steady_clock::time_point stopTime;
    report.onProgress = [&](double seconds) {
        // exchange() lets only the first report past 1 s through, so later reports cannot move
        // `stopTime` while the job is winding down.
        if (seconds >= 1.0 && !stopSent.exchange(true)) {
            stopTime = std::chrono::steady_clock::now();
            nBreakConverting = 1;
        }
    };
    // A stopped job answers 1, a finished one 0 and a failed one -1. The callback itself keeps
    // answering 0 here, so the flag alone ends the job.
    EXPECT_EQ(runJob(realTimeJob(stopped), report), 1);
    ASSERT_TRUE(stopSent);
    // The source lasts 10 s and the stop comes at about 1 s, so a job that ignored it would need
    // some 9 s more and miss this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - stopTime, 4s);
    EXPECT_TRUE(report.errors.empty());
    const double stoppedDuration = fixtures::probeDuration(stopped);
    EXPECT_GT(stoppedDuration, 0.5); // the index was written: the file probes
    EXPECT_LT(stoppedDuration, 8.0);

    // The test does not lower nBreakConverting itself: the stop just served must not reach this
    // job.
    JobReport next;
    EXPECT_EQ(runJob({"ffmain", "-i", fixtures::videoWithAudio(2.0), dir.file("next.mp4")}, next),
              0);
    EXPECT_TRUE(next.errors.empty());
    EXPECT_NEAR(fixtures::probeDuration(dir.file("next.mp4")), 2.0, 0.2);
}

// A stop that comes once ffmpeg has written its outputs (its last progress block sent, or the
// program already gone) must not turn a finished job into a stopped one.
TEST(ConvertJob, AStopAfterTheProgramFinishedLeavesTheJobCompleted) {
    TempDir dir;
    const std::string input = fixtures::videoWithAudio(2.0);
    using Moment = fflib::ConvertJob::LoopMoment;
    struct Case {
        const char* name;
        // A plain function pointer is enough, as neither lambda captures anything.
        bool (*reached)(const Moment&);
    } cases[] = {
        {"after the last progress block", [](const Moment& m) { return m.progressEnded; }},
        {"after the program exited",
         [](const Moment& m) {
             // With its streams open the program may still be encoding, and the waitid below would
             // block the job's loop until it exits.
             if (!m.streamsClosed)
                 return false;
             siginfo_t info = {};
             // WNOWAIT leaves the exit status in place, so the job can still collect it with its
             // own wait.
             waitid(P_PID, id_t(m.child), &info, WEXITED | WNOWAIT); // exited, not yet reaped
             return true;
         }},
    };
    for (const Case& c : cases) {
        const std::string output = dir.file(std::string(c.name) + ".mp4");
        JobReport report;
        // Built directly rather than through runJob, because the loop observer is set on the job
        // object. The stop state is observed before the run, so the write in the observer is a
        // newer stop and not an old one to be ignored.
        fflib::ConvertJob job(recordCallback, &report, fflib::observeStopGeneration());
        bool raised = false;
        job.setLoopObserver([&](const Moment& moment) {
            // Both conditions can stay true over several turns of the loop; `raised` keeps it to
            // one stop.
            if (!raised && c.reached(moment)) {
                nBreakConverting = 1;
                raised = true;
            }
        });
        // run() is given ffmpeg's own options, without the leading program word, and paths with
        // the "file:" prefix already on them.
        const auto result =
            job.run(fflib::ffmpegProgram(), {"-i", "file:" + input, "-c:v", "libx264", "-preset",
                                             "ultrafast", "-c:a", "aac", "file:" + output});
        // Lowered before the assertions, as a fatal one would leave the test with the flag still
        // set for the next case or test.
        nBreakConverting = 0;
        // Without this check, a job that never reached the moment would finish normally and prove
        // nothing.
        ASSERT_TRUE(raised) << c.name;
        EXPECT_EQ(result, fflib::ConvertJob::Finished) << c.name;
        EXPECT_TRUE(report.errors.empty()) << c.name;
        EXPECT_NEAR(fixtures::probeDuration(output), 2.0, 0.2) << c.name;
    }
}

TEST(ConvertJob, ACallbackAnsweringNonZeroStopsTheJob) {
    TempDir dir;
    JobReport report;
    // Set anew at each report and read right after by recordCallback, so the first report at 0.5 s
    // or later is itself answered with 1.
    report.onProgress = [&](double seconds) { report.answerStop = seconds >= 0.5; };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runJob(realTimeJob(dir.file("a.mp4")), report), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(report.errors.empty());
    EXPECT_GT(fixtures::probeDuration(dir.file("a.mp4")), 0.3);
}

TEST(ConvertJob, OneStopEndsEveryRunningJobButNotALaterOne) {
    TempDir dir;
    fixtures::videoWithAudio(10.0); // made before the threads, which would both make it
    std::atomic<int> started{0};
    int results[2] = {0, 0};
    std::thread jobs[2];
    // The index is captured by value, since the loop moves on while the threads run. Each thread
    // writes only its own slot of `results`.
    for (int i = 0; i < 2; ++i)
        jobs[i] = std::thread([&, i] {
            JobReport report;
            report.onProgress = [&](double) { started.fetch_add(1); };
            results[i] = runJob(realTimeJob(dir.file("job" + std::to_string(i) + ".mp4")), report);
        });
    while (started.load() < 2)
        std::this_thread::sleep_for(10ms);
    nBreakConverting = 1;
    // The results may be read only after both joins, which also make the threads' writes visible
    // here.
    for (auto& job : jobs)
        job.join();
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(results[1], 1);

    // A stop written while nothing runs does not stop the job started after it.
    nBreakConverting = 1;
    JobReport later;
    EXPECT_EQ(runJob({"ffmain", "-i", fixtures::videoWithAudio(2.0), dir.file("later.mp4")}, later),
              0);
    // The test set the flag to 1 just before this job, so a 0 here was written by the library.
    EXPECT_EQ(nBreakConverting, 0);
}

TEST(ConvertJob, ACallerBlockingInTheCallbackHoldsTheEncoder) {
    TempDir dir;
    const std::string output = dir.file("paused.mp4");
    JobReport report;
    bool paused = false;
    char stateWhilePaused = 0;
    double progressBefore = 0.0;
    report.onProgress = [&](double seconds) {
        // Holds the job once, at the first report of 0.5 s or more; the reports after it return at
        // once.
        if (paused || seconds < 0.5)
            return;
        paused = true;
        progressBefore = seconds;
        std::this_thread::sleep_for(200ms); // the stop signal has landed by now
        // 'T' is the kernel's letter for a stopped process. If no child is found the variable
        // stays 0, so the check below fails instead of passing by accident.
        childFfmpeg(&stateWhilePaused);
        std::this_thread::sleep_for(800ms);
    };
    // Holding the callback for a second is neither a stop nor a failure: the job still runs to its
    // end and answers 0.
    EXPECT_EQ(runJob(realTimeJob(output, 3.0), report), 0);
    ASSERT_TRUE(paused);
    EXPECT_EQ(stateWhilePaused, 'T');
    // Reading at its own pace, the encoder lost the second it was held: the next report is
    // close to where it stopped, not a second further on.
    const auto held = std::find(report.progress.begin(), report.progress.end(), progressBefore);
    ASSERT_NE(held + 1, report.progress.end());
    // Held at 0.5 s, the next report must come before 1.1 s; an encoder that ran on through the
    // one-second hold would be near 1.5 s.
    EXPECT_LT(*(held + 1) - progressBefore, 0.6);
}

TEST(ConvertJob, TheProgramGetsNothingOfOursButItsStreams) {
    TempDir dir;
    const std::string marker = dir.file("marker");
    std::ofstream(marker) << "x";
    // A descriptor opened this way passes through fork and exec unless the launching code closes
    // it. It stays open until the job is over, and its path makes it easy to recognise in the
    // child's list.
    const int leakable = open(marker.c_str(), O_RDONLY); // no close-on-exec
    ASSERT_GE(leakable, 0);
    JobReport report;
    std::vector<std::string> descriptors;
    report.onProgress = [&](double) {
        const pid_t pid = childFfmpeg();
        // One listing is enough. If the child is not found, a later report tries again.
        if (pid == 0 || !descriptors.empty())
            return;
        // Each entry is a link named after its number, so a line reads like "0 /dev/null".
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
            descriptors.push_back(fd.path().filename().string() + " " +
                                  fs::read_symlink(fd.path()).string());
    };
    EXPECT_EQ(runJob(realTimeJob(dir.file("a.mp4"), 2.0), report), 0);
    close(leakable);
    // An empty list would let the loop below pass without having checked anything.
    ASSERT_FALSE(descriptors.empty());
    // With /dev/null as its input, ffmpeg cannot take keys from the terminal of the calling
    // program.
    EXPECT_NE(std::find(descriptors.begin(), descriptors.end(), "0 /dev/null"), descriptors.end());
    for (const std::string& d : descriptors)
        EXPECT_EQ(d.find(marker), std::string::npos) << d;
}

TEST(ConvertJob, AMissingProgramGivesOneClearError) {
    const char* saved = std::getenv("QK_FFMPEG");
    // Copied because the setenv below may invalidate the text getenv returned. `saved` itself then
    // serves only to tell whether the variable was set.
    const std::string previous = saved ? saved : "";
    setenv("QK_FFMPEG", "/nonexistent/bin/ffmpeg", 1);
    TempDir dir;
    JobReport report;
    const int result =
        runJob({"ffmain", "-i", fixtures::videoWithAudio(2.0), dir.file("a.mp4")}, report);
    // Restored before the first assertion, since a fatal one returns early and would leave the
    // false path to the tests that follow.
    if (saved)
        setenv("QK_FFMPEG", previous.c_str(), 1);
    else
        unsetenv("QK_FFMPEG");
    EXPECT_EQ(result, -1);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("/nonexistent/bin/ffmpeg"), std::string::npos);
    EXPECT_NE(report.errors[0].find("No such file"), std::string::npos) << report.errors[0];
    EXPECT_TRUE(report.progress.empty());
}

} // namespace
