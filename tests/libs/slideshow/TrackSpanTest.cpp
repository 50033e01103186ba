#include "ProjectTestMedia.h"
#include "slideshow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using projecttest::appendVideo;

constexpr double kTolerance = 1e-6;

// The main track's spans start at 0, follow one another without gap or overlap, each as long
// as its clip's trimmed part, and end at the track's duration.
void expectContiguous(SSProjectHandle project, const std::vector<double>& lengths) {
    const int main = SS_SwfTrack_GetTrackIndex(project);
    ASSERT_EQ(SS_Track_GetItemCount(project, main), int(lengths.size()));
    double expectedStart = 0.0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        SSItemHandle item = SS_Track_GetItemHandle(project, main, int(i));
        EXPECT_NEAR(SS_Clip_GetStartTimeInTrack(item), expectedStart, kTolerance) << "item " << i;
        EXPECT_NEAR(SS_Clip_GetEndTimeInTrack(item), expectedStart + lengths[i], 1e-4)
            << "item " << i;
        expectedStart = SS_Clip_GetEndTimeInTrack(item);
    }
    EXPECT_NEAR(SS_Track_GetDuration(project, main), expectedStart, kTolerance);
}

TEST(TrackSpans, StayContiguousThroughInsertTrimAndDelete) {
    const std::string sound = projecttest::clipWithSound(); // 3 s
    const std::string silent = projecttest::silentClip();   // 2.5 s
    SSProjectHandle project = SS_CreateNewProject();
    const int main = SS_SwfTrack_GetTrackIndex(project);
    appendVideo(project, sound);
    appendVideo(project, silent);
    appendVideo(project, sound);
    expectContiguous(project, {3.0, 2.5, 3.0});

    // A clip inserted in the middle pushes the ones behind it.
    SSClipHandle middle = SS_VideoClip_New(silent.c_str(), 0, 0, -1.0, -1.0);
    ASSERT_EQ(SS_MainVideoTrack_InsertScene(project, 1, middle), 0);
    SS_MainVideoTrack_ReLinkOneByOne(project, 0);
    expectContiguous(project, {3.0, 2.5, 2.5, 3.0});

    // Trims as the clip dialog writes them, then the re-link behind the clip.
    SSItemHandle second = SS_Track_GetItemHandle(project, main, 1);
    SS_VideoClip_SetStartTimeInFile(second, 0.5);
    SS_VideoClip_SetEndTimeInFile(second, 1.25);
    SS_MainVideoTrack_ReLinkOneByOne(project, 1);
    expectContiguous(project, {3.0, 0.75, 2.5, 3.0});
    EXPECT_DOUBLE_EQ(SS_VideoClip_GetStartTimeInFile(second), 0.5);
    EXPECT_DOUBLE_EQ(SS_VideoClip_GetEndTimeInFile(second), 1.25);

    // Back to untrimmed with the negative marker; an end past the file stops at the file's end.
    SSItemHandle first = SS_Track_GetItemHandle(project, main, 0);
    SS_VideoClip_SetStartTimeInFile(first, 1.0);
    SS_VideoClip_SetEndTimeInFile(first, 99.0);
    SS_VideoClip_SetStartTimeInFile(second, -1.0);
    SS_MainVideoTrack_ReLinkOneByOne(project, 0);
    expectContiguous(project, {2.0, 2.5, 2.5, 3.0});

    ASSERT_EQ(SS_Track_DeleteItem(project, main, 1), 0);
    expectContiguous(project, {2.0, 2.5, 3.0});
    ASSERT_EQ(SS_Track_DeleteItem(project, main, 0), 0);
    expectContiguous(project, {2.5, 3.0});
    EXPECT_EQ(SS_Track_DeleteItem(project, main, 2), -1);
    SS_CloseProject(project);
}

TEST(TrackSpans, MusicClipsKeepTheirPlaceAndTracksTakeOnlyTheirKind) {
    SSProjectHandle project = SS_CreateNewProject();
    const int musicTrack = SS_MusicTrack_GetTrackIndex(project);
    const std::string song = projecttest::music(); // 4 s
    // As the editor appends: at the end of the track, starting at its current duration.
    for (int i = 0; i < 2; ++i) {
        SSClipHandle clip = SS_AudioClip_New(song.c_str(), -1, -1.0, -1.0);
        ASSERT_EQ(SS_Track_InsertClipItem(project, musicTrack,
                                          SS_Track_GetItemCount(project, musicTrack), clip,
                                          SS_Track_GetDuration(project, musicTrack)),
                  0);
    }
    SSItemHandle second = SS_Track_GetItemHandle(project, musicTrack, 1);
    EXPECT_NEAR(SS_Clip_GetStartTimeInTrack(second), 4.0, 1e-4);
    EXPECT_NEAR(SS_Clip_GetEndTimeInTrack(second), 8.0, 1e-4);
    SS_AudioClip_SetStartTimeInFile(second, 1.0);
    SS_AudioClip_SetEndTimeInFile(second, 2.0);
    EXPECT_NEAR(SS_Clip_GetEndTimeInTrack(second), 5.0, 1e-4);
    EXPECT_NEAR(SS_Track_GetDuration(project, musicTrack), 5.0, 1e-4);

    // Wrong kinds, bad indexes and negative starts are refused.
    SSClipHandle video = SS_VideoClip_New(projecttest::clipWithSound().c_str(), 0, 0, -1, -1);
    SSClipHandle audio = SS_AudioClip_New(song.c_str(), -1, -1.0, -1.0);
    EXPECT_EQ(SS_Track_InsertClipItem(project, musicTrack, 0, video, 0.0), -1);
    EXPECT_EQ(SS_MainVideoTrack_InsertScene(project, 0, audio), -1);
    EXPECT_EQ(SS_Track_InsertClipItem(project, musicTrack, 5, audio, 0.0), -1);
    EXPECT_EQ(SS_Track_InsertClipItem(project, musicTrack, 0, audio, -2.0), -1);
    EXPECT_EQ(SS_Track_InsertClipItem(project, 7, 0, audio, 0.0), -1);
    EXPECT_EQ(SS_MainVideoTrack_InsertScene(project, -1, video), -1);
    EXPECT_EQ(SS_Track_GetItemCount(project, musicTrack), 2);
    SS_CloseProject(project);
}

} // namespace
