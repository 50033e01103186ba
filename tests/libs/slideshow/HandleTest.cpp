/*
 * Checks that the slideshow C interface turns away bad input with fixed answers instead of
 * crashing. Two helpers hold the expected answers, one for project handles and one for item
 * handles, and the tests pass them handles that are closed, deleted, invented or of the wrong
 * kind. A spare clip goes along with the refused project calls, so that a later insert can show it
 * was left alone. The last test turns to clip creation, with paths and files that must give no
 * clip.
 */
#include "ProjectTestMedia.h"
#include "slideshow.h"

#include "Fixtures.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using projecttest::appendVideo;

SSProjectHandle madeUpProject() {
    // A non-null value that came from no create call, so a null check alone cannot refuse it.
    return reinterpret_cast<SSProjectHandle>(uintptr_t(0x7777777));
}

// Every call with a refused project handle answers "none" and changes nothing.
void expectProjectRefused(SSProjectHandle project, SSClipHandle spareClip) {
    EXPECT_EQ(SS_Project_GetVideoInfo(project), nullptr);
    EXPECT_EQ(SS_Project_SetVideoInfo(project, 640, 360, 24.0f), -1);
    EXPECT_EQ(SS_SaveProject(project, "/tmp/never-written.ktpj"), -1);
    // Counts and durations answer 0 here, not -1, so a caller's loop over the items simply does
    // not run.
    EXPECT_EQ(SS_Track_GetItemCount(project, 0), 0);
    EXPECT_EQ(SS_Track_GetItemHandle(project, 0, 0), nullptr);
    EXPECT_EQ(SS_Track_GetDuration(project, 0), 0.0);
    EXPECT_EQ(SS_MainVideoTrack_InsertScene(project, 0, spareClip), -1);
    EXPECT_EQ(SS_MainVideoTrack_ReLinkOneByOne(project, 0), -1);
    EXPECT_EQ(SS_Track_DeleteItem(project, 0, 0), -1);
    EXPECT_EQ(SS_SwfTrack_GetTrackIndex(project), -1);
    SS_CloseProject(project); // no effect, no crash
}

void expectItemRefused(SSItemHandle item) {
    // The sevens are marks: a refused getter must leave its outputs untouched, which the last
    // three checks confirm.
    int enable = 7;
    float volume = 7.0f;
    double seconds = 7.0;
    EXPECT_EQ(SS_VideoClip_GetBaseVideoInfo(item), nullptr);
    EXPECT_EQ(SS_AudioClip_GetBaseAudioInfo(item), nullptr);
    EXPECT_EQ(SS_VideoClip_SetStartTimeInFile(item, 1.0), -1);
    EXPECT_EQ(SS_Clip_GetStartTimeInTrack(item), -1.0);
    EXPECT_EQ(SS_VideoOrAudioClip_GetAudioVolume(item, &enable, &volume), -1);
    EXPECT_EQ(SS_VideoOrAudioClip_SetAudioFadeIn(item, 1, 1.0), -1);
    EXPECT_EQ(SS_VideoOrAudioClip_GetAudioFadeOut(item, &enable, &seconds), -1);
    EXPECT_EQ(enable, 7);
    EXPECT_EQ(volume, 7.0f);
    EXPECT_EQ(seconds, 7.0);
}

TEST(Handles, ClosedMadeUpAndForeignHandlesAreRefused) {
    const std::string clipPath = projecttest::clipWithSound();
    SSClipHandle spare = SS_VideoClip_New(clipPath.c_str(), 0, 0, -1.0, -1.0);
    ASSERT_NE(spare, nullptr);

    SSProjectHandle closed = SS_CreateNewProject();
    // The item is fetched before the close, because closing the project must also end the handles
    // of the items in it.
    SSItemHandle closedItem = appendVideo(closed, clipPath);
    ASSERT_NE(closedItem, nullptr);
    SS_CloseProject(closed);
    expectProjectRefused(closed, spare);
    expectItemRefused(closedItem);

    expectProjectRefused(madeUpProject(), spare);
    expectItemRefused(reinterpret_cast<SSItemHandle>(madeUpProject()));

    // A clip handle is no project, a project handle no clip.
    expectProjectRefused(reinterpret_cast<SSProjectHandle>(spare), spare);
    SSProjectHandle live = SS_CreateNewProject();
    expectItemRefused(reinterpret_cast<SSItemHandle>(live));
    // The refused inserts above left the spare clip free: it goes into a track once only.
    EXPECT_EQ(SS_MainVideoTrack_InsertScene(live, 0, spare), 0);
    // Position 1 is the end of a track with one item, so what is wrong with this call is the clip,
    // which is already placed.
    EXPECT_EQ(SS_MainVideoTrack_InsertScene(live, 1, spare), -1);
    SS_CloseProject(live);
}

TEST(Handles, DeletedItemIsRefusedAndTheCurrentProjectEndsWithItsClose) {
    SSProjectHandle project = SS_CreateNewProject();
    SSItemHandle item = appendVideo(project, projecttest::clipWithSound());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(SS_Track_DeleteItem(project, SS_SwfTrack_GetTrackIndex(project), 0), 0);
    expectItemRefused(item);

    SS_SetProjectHandle("/tmp/x.ktpj", project);
    EXPECT_EQ(SS_GetProjectHandle(), project);
    SS_CloseProject(project);
    // Closing the current project must also clear it, or the getter would go on handing out a dead
    // handle.
    EXPECT_EQ(SS_GetProjectHandle(), nullptr);
    // An unknown handle must not become the current project either.
    SS_SetProjectHandle(nullptr, madeUpProject());
    EXPECT_EQ(SS_GetProjectHandle(), nullptr);
}

TEST(Handles, ClipsAreMadeOnlyFromAcceptableMediaFiles) {
    fixtures::TempHome home;
    const std::string clip = projecttest::clipWithSound();
    // Each hostile name leads to a real copy of the clip, so only its form can refuse it.
    const projecttest::HostilePaths hostile = projecttest::makeHostilePaths(clip, home.path());
    const projecttest::CurrentFolder inHome(home.path());
    const std::string cases[] = {
        hostile.relative, hostile.protocol,       hostile.fileScheme,   hostile.tooLong,
        "file:" + clip,   fixtures::fixtureDir(), fixtures::textFile(), fixtures::emptyFile(),
    };
    // The control shows that the clip itself is accepted under its plain path, so each refusal in
    // the loop is down to the path or file tried.
    SSClipHandle control = SS_VideoClip_New(clip.c_str(), 0, 0, -1.0, -1.0);
    EXPECT_NE(control, nullptr);
    for (const std::string& path : cases) {
        EXPECT_EQ(SS_VideoClip_New(path.c_str(), 0, 0, -1.0, -1.0), nullptr) << path;
        EXPECT_EQ(SS_AudioClip_New(path.c_str(), -1, -1.0, -1.0), nullptr) << path;
    }
    EXPECT_EQ(SS_VideoClip_New(nullptr, 0, 0, -1.0, -1.0), nullptr);
    // Sound only: no video clip; a picture without sound: no audio clip.
    EXPECT_EQ(SS_VideoClip_New(projecttest::music().c_str(), 0, 0, -1.0, -1.0), nullptr);
    EXPECT_EQ(SS_AudioClip_New(projecttest::silentClip().c_str(), -1, -1.0, -1.0), nullptr);
}

} // namespace
