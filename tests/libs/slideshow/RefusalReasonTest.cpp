// Each kind of refusal tells why, in words a window can show; a call that succeeds clears the
// reason, and another thread's refusals are its own.
#include "ProjectTestMedia.h"
#include "slideshow.h"

#include "Fixtures.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

// One row of the table below. The call is wrapped in a function so that it runs inside the loop,
// right before its reason is read, and not while the table is built.
struct RefusalCase {
    const char* what;
    std::function<bool()> refused; // makes the call; true when it refused
    const char* reason;            // a part of the reason
};

// The temporary stream is closed at the end of the statement, so the text is in the file before a
// later call opens it.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Saves one valid project, derives broken files from its text, then runs a table of calls that
// must be refused. The cases share the project and the clips, so a call that wrongly succeeded
// could change what later cases meet.
TEST(RefusalReason, EachRefusalSaysWhy) {
    fixtures::TempHome home;
    const std::string dir = home.path();
    SSProjectHandle project = SS_CreateNewProject();
    SSItemHandle video = projecttest::appendVideo(project, projecttest::clipWithSound());
    ASSERT_NE(video, nullptr);
    const std::string valid = dir + "/valid.ktpj";
    ASSERT_EQ(SS_SaveProject(project, valid.c_str()), 0);
    std::ifstream in(valid);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Writes a copy of the valid file with the first match of `from` replaced and returns its
    // path. It starts from the untouched text each time, so a file has just one thing wrong. A
    // text that is not found fails the test, as the copy would still be valid.
    auto spoiled = [&dir, &text](const std::string& name, const std::string& from,
                                 const std::string& to) {
        std::string changed = text;
        const size_t at = changed.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            changed.replace(at, from.size(), to);
        writeText(dir + "/" + name, changed);
        return dir + "/" + name;
    };
    const std::string noJson = dir + "/garbage.ktpj";
    writeText(noJson, "not json");
    // No output size was set before saving, so this relies on a new project being 1280 wide and on
    // the saved spacing after the colon.
    const std::string badWidth = spoiled("width.ktpj", "\"width\": 1280", "\"width\": 3");
    const std::string newer = spoiled("newer.ktpj", "\"version\": 2", "\"version\": 9");
    const std::string lostClip =
        spoiled("lost.ktpj", projecttest::clipWithSound(), "/no/such/clip.mp4");
    // Stays outside any track: both cases that insert it must be refused, the first for its kind
    // and the second for its place.
    SSClipHandle sound = SS_AudioClip_New(projecttest::music().c_str(), -1, -1.0, -1.0);
    ASSERT_NE(sound, nullptr);

    // The path is copied into the returned function, because the argument is gone by the time the
    // case runs. Closing comes before the loop reads the reason, so closing a null handle must
    // leave that reason in place.
    auto opens = [](const std::string& path) {
        return [path] {
            const SSProjectHandle opened = SS_OpenProjectFromFile(path.c_str());
            SS_CloseProject(opened);
            return opened == nullptr;
        };
    };
    // The main track holds one clip, so index 1 is a valid place for the sound and only its kind
    // can be refused, while index 7 names nothing.
    const RefusalCase cases[] = {
        {"open without a name", [] { return SS_OpenProjectFromFile(nullptr) == nullptr; },
         "no project file was named"},
        {"open a missing file", opens(dir + "/absent.ktpj"), "not a regular file"},
        {"open a folder", opens(dir), "not a regular file"},
        {"open what is not JSON", opens(noJson), "not a JSON object"},
        {"open a width out of range", opens(badWidth), "\"width\""},
        {"open a newer file", opens(newer), "newer version"},
        {"open a project whose clip is gone", opens(lostClip), "\"/no/such/clip.mp4\" is missing"},
        {"save a closed project", [] { return SS_SaveProject(nullptr, "/tmp/x.ktpj") != 0; },
         "no such project"},
        {"save into a missing folder",
         [&] { return SS_SaveProject(project, (dir + "/no/such/p.ktpj").c_str()) != 0; },
         "cannot write \""},
        {"output too small", [&] { return SS_Project_SetVideoInfo(project, 8, 8, 24.0f) != 0; },
         "16 to 8192"},
        {"frame rate too high",
         [&] { return SS_Project_SetVideoInfo(project, 640, 480, 1000.0f) != 0; }, "240 frames"},
        {"sound into the main track",
         [&] { return SS_MainVideoTrack_InsertScene(project, 1, sound) != 0; }, "only video clips"},
        {"music past the end of its track",
         [&] { return SS_Track_InsertClipItem(project, 1, 5, sound, 0.0) != 0; }, "past the end"},
        {"a clip twice", [&] { return SS_MainVideoTrack_InsertScene(project, 0, video) != 0; },
         "already in a track"},
        {"delete what is not there", [&] { return SS_Track_DeleteItem(project, 0, 7) != 0; },
         "no item at that place"},
        {"clip by a relative path",
         [] { return SS_VideoClip_New("clips/a.mp4", 0, 0, -1.0, -1.0) == nullptr; },
         "absolute path"},
        {"clip of a text file",
         [] { return SS_VideoClip_New(fixtures::textFile().c_str(), 0, 0, -1.0, -1.0) == nullptr; },
         "has no picture"},
        {"clip of a file without sound",
         [] {
             // This clip is a proper media file with a picture, so the refusal comes from the
             // sound it lacks and not from a file that cannot be read.
             return SS_AudioClip_New(projecttest::silentClip().c_str(), -1, -1.0, -1.0) == nullptr;
         },
         "has no such sound"},
        {"trim that is not a time",
         [&] { return SS_VideoClip_SetStartTimeInFile(video, 1e12) != 0; }, "not a number"},
        {"trim of a closed item", [] { return SS_VideoClip_SetEndTimeInFile(nullptr, 1.0) != 0; },
         "no such item"},
        {"negative fade", [&] { return SS_VideoOrAudioClip_SetAudioFadeIn(video, 1, -1.0) != 0; },
         "fade must be"},
        {"volume over 100", [&] { return SS_VideoOrAudioClip_SetAudioVolume(video, 1, 101) != 0; },
         "volume must be"},
    };
    for (const RefusalCase& c : cases) {
        // A success first, so each reason is the case's own and not left from before.
        ASSERT_EQ(SS_Project_SetVideoInfo(project, 1280, 720, 24.0f), 0);
        EXPECT_STREQ(SS_GetLastError(), "");
        EXPECT_TRUE(c.refused()) << c.what;
        // Copied at once, since the next call into the library may replace the reason.
        const std::string reason = SS_GetLastError();
        // Only a part is compared, so the rest of the wording may change. A mismatch is recorded
        // and the remaining cases still run.
        EXPECT_NE(reason.find(c.reason), std::string::npos)
            << c.what << ": \"" << reason << "\" does not say \"" << c.reason << "\"";
    }
    SS_CloseProject(project);
}

// The main thread is refused first and keeps that reason while a second thread looks at its own
// and is then refused for something else.
TEST(RefusalReason, SuccessClearsAndThreadsKeepTheirOwn) {
    EXPECT_EQ(SS_OpenProjectFromFile(nullptr), nullptr);
    EXPECT_STRNE(SS_GetLastError(), "");
    std::string otherThread;
    std::thread([&otherThread] {
        // Read before this thread makes a call that can fail, so anything but an empty text would
        // have leaked from the main thread.
        otherThread = SS_GetLastError();
        // The null project is refused, which gives this thread a reason of its own. Joining the
        // thread makes sure that has happened before the main thread checks.
        SS_Project_SetVideoInfo(nullptr, 320, 240, 24.0f);
    }).join();
    EXPECT_EQ(otherThread, "");
    // Still the reason from the first call of the test; a reason shared between threads would now
    // speak of the missing project.
    EXPECT_NE(std::string(SS_GetLastError()).find("no project file was named"), std::string::npos);

    SSProjectHandle project = SS_CreateNewProject();
    EXPECT_EQ(SS_Project_SetVideoInfo(project, 320, 240, 24.0f), 0);
    EXPECT_STREQ(SS_GetLastError(), "");
    SS_CloseProject(project);
}

} // namespace
