// Projects as inputs of the conversion library: the prober answers from the project, the
// runner converts it through the rendered graph.
#include "ProjectInput.h"
#include "ProjectTestMedia.h"
#include "fflib.h"
#include "slideshow.h"

#include "Fixtures.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// The code starts at -1, the same value a refused probe returns, so a result that was never filled
// in cannot pass for a success.
struct Probed {
    int code = -1;
    MediaInfo info{};
};

// The path travels inside the info structure, which the probe then fills in. The stream checks use
// EXPECT because ASSERT cannot be used in a function that returns a value. The stream array
// belongs to the caller and is handed back after success and failure alike.
Probed probe(const std::string& path) {
    Probed result;
    std::snprintf(result.info.filename, sizeof result.info.filename, "%s", path.c_str());
    StreamInfo* streams = nullptr;
    result.code = FFMpeg_AVInfo(&result.info, &streams);
    if (result.code == 0) {
        EXPECT_NE(streams, nullptr);
        EXPECT_EQ(streams[0].stream_type, kStreamTypeVideo);
        EXPECT_EQ(streams[1].stream_type, kStreamTypeAudio);
    }
    FFMpeg_FreeStreamInfo(streams);
    return result;
}

// Saves the sample project into the folder and returns the path of the file. With keep set, the
// open project passes to the caller, who must close it; otherwise it is closed here, and a test
// then depends on the saved file alone.
std::string savedSample(const std::string& folder, SSProjectHandle* keep = nullptr) {
    const auto sample =
        projecttest::makeSampleProject(projecttest::clipWithSound(), projecttest::silentClip());
    const std::string path = folder + "/sample.ktpj";
    EXPECT_EQ(SS_SaveProject(sample.project, path.c_str()), 0);
    if (keep)
        *keep = sample.project;
    else
        SS_CloseProject(sample.project);
    return path;
}

TEST(ProjectInput, ProbeAnswersFromTheProject) {
    fixtures::TempHome home;
    const Probed probed = probe(savedSample(home.path()));
    ASSERT_EQ(probed.code, 0);
    EXPECT_EQ(probed.info.width, 320);
    EXPECT_EQ(probed.info.height, 180);
    EXPECT_EQ(probed.info.duration, 3); // 3.5 s in whole seconds
    EXPECT_DOUBLE_EQ(probed.info.video_framerate, 24.0);
    EXPECT_GT(probed.info.filesize, 0);
    EXPECT_EQ(probed.info.audio_stream_count, 1);
    EXPECT_EQ(probed.info.video_stream_index, 0);
}

// Each project is damaged in one way and must be refused by the probe and by the translation
// alike, so that neither entry point is more lenient than the other.
TEST(ProjectInput, HostileProjectsAreRefused) {
    fixtures::TempHome home;
    const std::string valid = savedSample(home.path());
    std::ifstream in(valid);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string clip = projecttest::clipWithSound();
    // Swaps the clip's path in the saved text for another. The path must appear there exactly as
    // written: if find came up empty, replace would throw and end the test.
    auto withClipPath = [&](const std::string& replacement) {
        std::string spoiled = text;
        spoiled.replace(spoiled.find(clip), clip.size(), replacement);
        return spoiled;
    };
    // Each hostile name leads to a real copy of the clip: only its form can refuse it.
    const projecttest::HostilePaths hostile = projecttest::makeHostilePaths(clip, home.path());
    // A relative path can only lead to the real copy while the working folder is the one that
    // holds it, so this object has to stay alive through the loop.
    const projecttest::CurrentFolder inHome(home.path());
    // The last row cuts 40 bytes off the end, which leaves the JSON without its closing brackets.
    const std::pair<const char*, std::string> cases[] = {
        {"relative path", withClipPath(hostile.relative)},
        {"http path", withClipPath(hostile.protocol)},
        {"600-byte path", withClipPath(hostile.tooLong)},
        {"broken JSON", text.substr(0, text.size() - 40)},
    };
    for (const auto& [name, bytes] : cases) {
        const std::string path = home.path() + "/hostile.ktpj";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the probe opens the file.
        std::ofstream(path, std::ios::trunc) << bytes;
        EXPECT_EQ(probe(path).code, -1) << name;
        fflib::ProjectInput rendered;
        EXPECT_FALSE(fflib::translateProjectInput(path, 0.0, -1.0, rendered)) << name;
        // A refusal must carry a reason and no arguments, so a caller cannot go on with half an
        // input.
        EXPECT_FALSE(rendered.error.empty()) << name;
        EXPECT_TRUE(rendered.inputArgs.empty()) << name;
    }
}

// The window starts at 2.0 and lasts 1.5 seconds, which ends exactly at the sample's 3.5 seconds.
// The arguments are those of an ordinary lavfi input, and the fourth is the graph text that is run
// on its own below.
TEST(ProjectInput, TranslationIsALavfiGraphInputOverTheWindow) {
    fixtures::TempHome home;
    const std::string project = savedSample(home.path());
    fflib::ProjectInput rendered;
    ASSERT_TRUE(fflib::translateProjectInput(project, 2.0, 1.5, rendered)) << rendered.error;
    ASSERT_EQ(rendered.inputArgs.size(), 4u);
    EXPECT_EQ(rendered.inputArgs[0], "-f");
    EXPECT_EQ(rendered.inputArgs[1], "lavfi");
    EXPECT_EQ(rendered.inputArgs[2], "-i");
    const std::string output = home.path() + "/window.mkv";
    ASSERT_EQ(
        projecttest::runGraph(rendered.inputArgs[3], {"-c:v", "ffv1", "-c:a", "flac", output}), 0);
    // The length may be off by one frame at 24 frames a second, about 0.042 seconds.
    EXPECT_NEAR(fixtures::probeDuration(output), 1.5, 1.0 / 24);
}

// Turns an error reported during the conversion into a test failure with its text. The message may
// be null, and streaming a null string is undefined, so it is replaced by an empty one.
int quietProgress(int, int, int errorFlag, const char* message, void*, double) {
    if (errorFlag)
        ADD_FAILURE() << (message ? message : "");
    return 0;
}

TEST(ProjectInput, ConverterTurnsAProjectWindowIntoAFile) {
    fixtures::TempHome home;
    const std::string project = savedSample(home.path());
    const std::string output = home.path() + "/converted.mp4";
    // The start and length stand before -i and so apply to the project as an input, not to the
    // output. The first word takes the place of the program name.
    std::vector<std::string> words = {"ffmain",    "-ss",   "2.000", "-t",      "1.500",
                                      "-i",        project, "-c:v",  "libx264", "-preset",
                                      "ultrafast", "-c:a",  "aac",   "-y",      output};
    // The converter gets writable pointers into words, so that vector must stay unchanged until
    // the call returns.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    ASSERT_EQ(FFMpeg_StartConvert(int(argv.size()), argv.data(), quietProgress, nullptr), 0);
    // The tolerance is slightly wider than one video frame at 24 frames a second.
    EXPECT_NEAR(fixtures::probeDuration(output), 1.5, 0.05);
    EXPECT_EQ(fixtures::probeValue(output, "v:0", "stream=width,height"), "320\n180");
    EXPECT_FALSE(fixtures::probeValue(output, "a:0", "stream=codec_name").empty());
}

} // namespace
