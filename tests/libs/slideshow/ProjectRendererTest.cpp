#include "ProjectRenderer.h"
#include "ProjectTestMedia.h"
#include "slideshow.h"

#include "FilterText.h"
#include "Fixtures.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using slideshow::ProjectGraph;
using slideshow::ProjectRenderer;
using slideshow::TimeWindow;

constexpr double kOneFrame = 1.0 / 24.0;

// Encodes the graph and reports what ffprobe sees.
struct Rendered {
    double duration = -1.0;
    std::string size;
    double videoDuration = -1.0;
    double audioDuration = -1.0;
};

Rendered encode(const ProjectGraph& graph, const std::string& output) {
    EXPECT_EQ(projecttest::runGraph(
                  graph.graph, {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", output}),
              0)
        << graph.graph;
    Rendered result;
    result.duration = fixtures::probeDuration(output);
    result.size = fixtures::probeValue(output, "v:0", "stream=width,height");
    result.videoDuration =
        std::strtod(fixtures::probeValue(output, "v:0", "stream=duration").c_str(), nullptr);
    const std::string audio = fixtures::probeValue(output, "a:0", "stream=duration");
    result.audioDuration = audio.empty() ? -1.0 : std::strtod(audio.c_str(), nullptr);
    return result;
}

slideshow::ProjectGraph renderSaved(SSProjectHandle project, const std::string& path,
                                    TimeWindow window) {
    EXPECT_EQ(SS_SaveProject(project, path.c_str()), 0);
    ProjectGraph graph;
    std::string error;
    EXPECT_TRUE(ProjectRenderer::renderFile(path, window, graph, &error)) << error;
    return graph;
}

// Two clips of different sizes and codecs, one without sound, one with an awkward path, and
// a music clip: the whole project is as long as its spans, at the project's size, with sound
// all the way through.
TEST(ProjectRenderer, WholeProjectHasTheSpansLengthTheSizeAndSoundThroughout) {
    fixtures::TempHome home;
    const std::string awkward = projecttest::awkwardCopy(projecttest::clipWithSound(), home.path());
    const auto sample = projecttest::makeSampleProject(awkward, projecttest::silentClip());
    const double spans = SS_Clip_GetEndTimeInTrack(sample.second);
    ASSERT_NEAR(spans, 3.5, 1e-4);

    const ProjectGraph graph = renderSaved(sample.project, home.path() + "/p.ktpj", {});
    EXPECT_NE(graph.graph.find("[out0]"), std::string::npos);
    EXPECT_NE(graph.graph.find("[out1]"), std::string::npos);
    const Rendered out = encode(graph, home.path() + "/whole.mp4");
    EXPECT_EQ(out.size, "320\n180");
    EXPECT_NEAR(out.videoDuration, spans, kOneFrame);
    EXPECT_NEAR(out.audioDuration, spans, 0.05);
    SS_CloseProject(sample.project);
}

// The sound follows the time line: the first clip's tone, the music mixed in at its span,
// silence over the clip without sound, nothing of a clip whose sound is off.
TEST(ProjectRenderer, SoundFollowsClipsVolumesAndFades) {
    fixtures::TempHome home;
    const auto sample =
        projecttest::makeSampleProject(projecttest::clipWithSound(), projecttest::silentClip());
    // Music at 0.5..1.5 s over the first clip (0..2 s); the silent clip plays 2..3.5 s.
    const std::string path = home.path() + "/p.ktpj";
    std::vector<float> sound =
        projecttest::decodeSound(renderSaved(sample.project, path, {}).graph);
    ASSERT_NEAR(double(sound.size()) / 44100, 3.5, 0.01);
    const double tone = projecttest::rms(sound, 0.05, 0.45);
    const double mixed = projecttest::rms(sound, 0.8, 1.2);
    EXPECT_GT(tone, 0.05);
    EXPECT_GT(mixed, tone * 1.05); // the music (half its level) adds to the tone
    EXPECT_LT(projecttest::rms(sound, 2.05, 3.45), 1e-4);

    // The fade-in starts the music quietly: its first 50 ms are far below its full level.
    SS_VideoOrAudioClip_SetAudioVolume(sample.first, 0, 1.0f);
    sound = projecttest::decodeSound(renderSaved(sample.project, path, {}).graph);
    EXPECT_LT(projecttest::rms(sound, 0.05, 0.45), 1e-4); // the first clip's sound is off
    const double fadeStart = projecttest::rms(sound, 0.5, 0.55);
    const double full = projecttest::rms(sound, 0.9, 1.1);
    EXPECT_GT(full, 0.03);
    EXPECT_LT(fadeStart, full * 0.3);
    EXPECT_LT(projecttest::rms(sound, 1.55, 2.0), 1e-4); // after the music's span

    // A window that starts halfway through the fade starts at about half the level.
    SS_SaveProject(sample.project, path.c_str());
    ProjectGraph cut;
    ASSERT_TRUE(ProjectRenderer::renderFile(path, {0.625, 1.0}, cut));
    sound = projecttest::decodeSound(cut.graph);
    const double midFade = projecttest::rms(sound, 0.0, 0.02);
    EXPECT_GT(midFade, full * 0.35);
    EXPECT_LT(midFade, full * 0.75);
    SS_CloseProject(sample.project);
}

// The clip dialogs' volume level 5 is the sound as recorded (their player plays level x 20
// percent) and a new clip's level; the rendered gain is level / 5.
TEST(ProjectRenderer, VolumeLevelFiveIsTheRecordedSound) {
    fixtures::TempHome home;
    const std::string song = projecttest::music();
    const double recorded = projecttest::rms(
        projecttest::decodeSound("amovie=filename=" + filtertext::filterValue(song)), 0.5, 1.5);
    ASSERT_GT(recorded, 0.01);
    SSProjectHandle project = SS_CreateNewProject();
    SSClipHandle clip = SS_AudioClip_New(song.c_str(), -1, -1.0, -1.0);
    ASSERT_EQ(SS_Track_InsertClipItem(project, SS_MusicTrack_GetTrackIndex(project), 0, clip, 0.0),
              0);
    SSItemHandle item = SS_Track_GetItemHandle(project, SS_MusicTrack_GetTrackIndex(project), 0);
    int enable = 0;
    float level = 0.0f;
    ASSERT_EQ(SS_VideoOrAudioClip_GetAudioVolume(item, &enable, &level), 0);
    EXPECT_EQ(enable, 1);
    EXPECT_EQ(level, 5.0f);
    const std::string path = home.path() + "/volume.ktpj";
    for (float setLevel : {5.0f, 2.5f, 10.0f}) {
        ASSERT_EQ(SS_VideoOrAudioClip_SetAudioVolume(item, 1, setLevel), 0);
        const std::vector<float> sound =
            projecttest::decodeSound(renderSaved(project, path, {}).graph);
        EXPECT_NEAR(projecttest::rms(sound, 0.5, 1.5) / recorded, setLevel / 5.0, 0.02) << setLevel;
    }
    SS_CloseProject(project);
}

// Sound that begins after the picture stays where it is in the file, also when a trim or a
// window starts before it or inside it.
TEST(ProjectRenderer, SoundKeepsItsPlaceAgainstThePicture) {
    fixtures::TempHome home;
    SSProjectHandle project = SS_CreateNewProject();
    SS_Project_SetVideoInfo(project, 160, 120, 25.0f);
    SSItemHandle item = projecttest::appendVideo(project, projecttest::lateSoundClip());
    ASSERT_NE(item, nullptr);
    const std::string path = home.path() + "/late.ktpj";
    const struct {
        double trimStart;
        TimeWindow window;
        double soundFrom; // seconds into the rendered sound
    } cases[] = {
        {-1.0, {}, 0.5},
        {-1.0, {0.25, 1.0}, 0.25},
        {0.2, {}, 0.3},
        {1.0, {}, 0.0},
    };
    for (const auto& c : cases) {
        SS_VideoClip_SetStartTimeInFile(item, c.trimStart);
        SS_VideoClip_SetEndTimeInFile(item, c.trimStart < 0 ? -1.0 : 3.0);
        const std::vector<float> sound =
            projecttest::decodeSound(renderSaved(project, path, c.window).graph);
        const std::string where = "trim " + std::to_string(c.trimStart) + ", window from " +
                                  std::to_string(c.window.startSeconds);
        if (c.soundFrom > 0.1) {
            EXPECT_LT(projecttest::rms(sound, 0.0, c.soundFrom - 0.06), 1e-3) << where;
        }
        EXPECT_GT(projecttest::rms(sound, c.soundFrom + 0.06, c.soundFrom + 0.4), 0.05) << where;
    }
    SS_CloseProject(project);
}

TEST(ProjectRenderer, TimeWindowCutsTheProject) {
    fixtures::TempHome home;
    const auto sample =
        projecttest::makeSampleProject(projecttest::clipWithSound(), projecttest::silentClip());
    const ProjectGraph graph =
        renderSaved(sample.project, home.path() + "/p.ktpj", TimeWindow{2.0, 1.5});
    EXPECT_DOUBLE_EQ(graph.durationSeconds, 1.5);
    const Rendered out = encode(graph, home.path() + "/window.mp4");
    EXPECT_NEAR(out.videoDuration, 1.5, kOneFrame);
    EXPECT_NEAR(out.audioDuration, 1.5, 0.05);
    EXPECT_EQ(out.size, "320\n180");
    // It is the silent clip's part of the project, not the first 1.5 s with its tone.
    EXPECT_LT(projecttest::rms(projecttest::decodeSound(graph.graph), 0.0, 1.5), 1e-4);

    // A window across the clip boundary, one reaching past the end, and empty windows.
    EXPECT_NEAR(encode(renderSaved(sample.project, home.path() + "/p.ktpj", {1.5, 1.0}),
                       home.path() + "/across.mp4")
                    .videoDuration,
                1.0, kOneFrame);
    ProjectGraph ignored;
    SSProjectHandle project = sample.project;
    ASSERT_EQ(SS_SaveProject(project, (home.path() + "/p.ktpj").c_str()), 0);
    EXPECT_TRUE(ProjectRenderer::renderFile(home.path() + "/p.ktpj", {3.0, 10.0}, ignored));
    EXPECT_DOUBLE_EQ(ignored.durationSeconds, 0.5);
    EXPECT_FALSE(ProjectRenderer::renderFile(home.path() + "/p.ktpj", {3.5, 1.0}, ignored));
    EXPECT_FALSE(ProjectRenderer::renderFile(home.path() + "/p.ktpj", {1.0, 0.0}, ignored));
    SS_CloseProject(project);
}

// Trim points are on the file's own time line, which here starts near 2 s: a clip trimmed to
// [start + t, start + t + 1) begins with frame 25 t of the file, wherever the source seeks.
TEST(ProjectRenderer, TrimsPickTheirFramesOnTheFilesTimeLine) {
    fixtures::TempHome home;
    SSProjectHandle project = SS_CreateNewProject();
    SS_Project_SetVideoInfo(project, 320, 240, 25.0f);
    SSItemHandle item = projecttest::appendVideo(project, projecttest::lumaClip());
    ASSERT_NE(item, nullptr);
    const double fileStart = SS_VideoClip_GetBaseVideoInfo(item)->fStartTime;
    EXPECT_GT(fileStart, 1.0);
    const std::string path = home.path() + "/luma.ktpj";
    for (double trim : {1.0, 3.0, 4.0}) {
        SS_VideoClip_SetStartTimeInFile(item, fileStart + trim);
        SS_VideoClip_SetEndTimeInFile(item, fileStart + trim + 1.0);
        SS_MainVideoTrack_ReLinkOneByOne(project, 0);
        const double frame = 25.0 * trim;
        EXPECT_NEAR(projecttest::firstFrameLuma(renderSaved(project, path, {}).graph), 20.0 + frame,
                    1.5)
            << trim;
        // Half a second into the project: 12 or 13 frames later.
        EXPECT_NEAR(projecttest::firstFrameLuma(renderSaved(project, path, {0.5, 0.5}).graph),
                    20.0 + frame + 12.5, 1.5)
            << trim;
    }
    SS_CloseProject(project);
}

TEST(ProjectRenderer, MusicOnlyProjectIsBlackPictureWithTheMusic) {
    fixtures::TempHome home;
    SSProjectHandle project = SS_CreateNewProject();
    SS_Project_SetVideoInfo(project, 160, 90, 24.0f);
    SSClipHandle clip = SS_AudioClip_New(projecttest::music().c_str(), -1, -1.0, -1.0);
    ASSERT_EQ(SS_Track_InsertClipItem(project, 1, 0, clip, 1.0), 0);
    const ProjectGraph graph = renderSaved(project, home.path() + "/m.ktpj", {});
    EXPECT_NEAR(graph.durationSeconds, 5.0, 1e-4);
    const Rendered out = encode(graph, home.path() + "/music.mp4");
    EXPECT_EQ(out.size, "160\n90");
    EXPECT_NEAR(out.videoDuration, 5.0, kOneFrame);
    SS_CloseProject(project);

    ProjectGraph ignored;
    SSProjectHandle empty = SS_CreateNewProject();
    ASSERT_EQ(SS_SaveProject(empty, (home.path() + "/e.ktpj").c_str()), 0);
    EXPECT_FALSE(ProjectRenderer::renderFile(home.path() + "/e.ktpj", {}, ignored));
    SS_CloseProject(empty);
}

} // namespace
