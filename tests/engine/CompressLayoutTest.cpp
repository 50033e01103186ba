// The compress tool's layout run end to end: it names the input's own codecs as encoders, so
// every common input codec must reach an encoder that runs.
#include "Conversion.h"
#include "MainController.h"
#include "Profile.h"
#include "RunTestSupport.h"
#include "ScriptedDialogService.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Drops the reports: the test judges a run by its return value and its output file.
int ignoreProgress(int, int, int, const char*, void*, double) {
    return 0;
}

// One input to build and what its compressed copy must hold. videoCodec must be an empty string
// for sound-only input, not null, since the test reads its first character.
struct CompressCase {
    const char* fixture;
    std::vector<std::string> recipe; // ffmpeg arguments after the lavfi inputs
    bool audioOnly;
    const char* videoCodec; // expected in the output; empty for none
    const char* audioCodec;
};

const std::vector<std::string> kPicture = {"-f", "lavfi", "-i",
                                           "testsrc=size=320x240:rate=25:duration=2"};
const std::vector<std::string> kTone = {"-f", "lavfi", "-i",
                                        "sine=frequency=440:sample_rate=48000:duration=2"};

// Takes a by value and extends that copy, so kPicture and kTone stay as they are and can be reused
// by each case.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CompressLayout, VorbisAndOpusInputsCompress) {
    fixtures::TempHome home;
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(dialogs);
    const CompressCase cases[] = {
        {"compress-theora-vorbis.ogg",
         join(join(kPicture, kTone), {"-c:v", "libtheora", "-c:a", "libvorbis"}), false, "theora",
         "vorbis"},
        {"compress-vp9-opus.webm",
         join(join(kPicture, kTone),
              {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-c:a", "libopus"}),
         false, "vp9", "opus"},
        {"compress-vp8-vorbis.webm",
         join(join(kPicture, kTone),
              {"-c:v", "libvpx", "-deadline", "realtime", "-c:a", "libvorbis"}),
         false, "vp8", "vorbis"},
        {"compress-opus.opus", join(kTone, {"-c:a", "libopus", "-b:a", "96k"}), true, "", "opus"},
        {"compress-vorbis.ogg", join(kTone, {"-c:a", "libvorbis"}), true, "", "vorbis"},
    };
    // One engine and one profile serve all the cases, so a later case also runs after the earlier
    // ones have used them.
    MainController engine;
    Profile profile;
    profile.setIniFile("/profiles/compress.ini");
    for (const CompressCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string input = fixtures::generate(c.fixture, c.recipe);
        // Drops the dot, so .webm gives webm; the input's own container type becomes the target
        // type.
        const std::string extension = fs::path(input).extension().string().substr(1);
        ConversionOption option{};
        std::strcpy(option.TargetType, extension.c_str());
        EncodingTask task;
        ASSERT_EQ(engine.createConvertTask(task, QString::fromStdString(input), profile, option,
                                           QString::fromStdString(home.path())),
                  0);
        // The compress settings go onto the task after it is created and before it is converted;
        // the option record passed above holds only the target type.
        task.isOnlyForCompress = true;
        task.isOnlyCompressForAudio = c.audioOnly;
        task.compressRatio = 0.5f;
        EXPECT_EQ(Conversion::convertTask(task, &ignoreProgress, nullptr), 0);

        const std::string output = task.outputName().toStdString();
        ASSERT_TRUE(fs::exists(output));
        EXPECT_EQ(fixtures::probeValue(output, "a:0", "stream=codec_name"), c.audioCodec);
        // Sound-only cases have no video stream to probe.
        if (*c.videoCodec) {
            EXPECT_EQ(fixtures::probeValue(output, "v:0", "stream=codec_name"), c.videoCodec);
        }
        // Both sources last 2 s, so a copy cut short or stretched by more than 0.2 s fails.
        EXPECT_NEAR(fixtures::probeDuration(output), 2.0, 0.2);
    }
}

} // namespace
