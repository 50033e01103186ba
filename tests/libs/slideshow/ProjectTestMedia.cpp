/*
 * Builds the media and projects that tests start from, and measures what a rendered graph shows
 * and plays. The clips come from ffmpeg's synthetic sources, so their sizes, tones and grey levels
 * are known numbers a test can compare with. appendVideo and makeSampleProject put clips into a
 * project through the SS_ calls. firstFrameLuma and decodeSound both go through runGraph, which
 * has ffmpeg write raw bytes to its standard output, and rms then reduces decoded samples to one
 * figure.
 */
#include "ProjectTestMedia.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace projecttest {

std::string clipWithSound() {
    return fixtures::videoWithAudio(3.0);
}

std::string silentClip() {
    return fixtures::generate("slideshow-silent-176x144.mkv",
                              {"-f", "lavfi", "-i", "testsrc2=size=176x144:rate=30:duration=2.5",
                               "-c:v", "mpeg4", "-q:v", "5"});
}

std::string music() {
    // Another pitch than the clips' tone, so mixing the two can never cancel out.
    return fixtures::generate(
        "slideshow-music-1000hz.wav",
        {"-f", "lavfi", "-i", "sine=frequency=1000:duration=4", "-ac", "2", "-c:a", "pcm_s16le"});
}

// -itsoffset shifts only the input that follows it, so it must stand between the two inputs. The
// tone starts at 0.5 s and lasts 2.5 s, so it ends at 3 s together with the picture.
std::string lateSoundClip() {
    return fixtures::generate("slideshow-late-sound.mp4",
                              {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=3",
                               "-itsoffset", "0.5", "-f", "lavfi", "-i",
                               "sine=frequency=440:duration=2.5", "-c:v", "libx264", "-preset",
                               "ultrafast", "-c:a", "aac"});
}

// 25 frames a second for 6 s give N = 0 to 149, so the luma runs from 20 to 169 and fits a byte
// without wrapping.
std::string lumaClip() {
    return fixtures::generate("slideshow-luma-6s-offset.ts",
                              {"-f", "lavfi", "-i", "nullsrc=s=64x48:r=25:d=6", "-vf",
                               "geq=lum=N+20:cb=128:cr=128,format=yuv420p", "-c:v", "mpeg2video",
                               "-q:v", "2", "-output_ts_offset", "2"});
}

std::string awkwardCopy(const std::string& source, const std::string& folder) {
    const fs::path dir = fs::path(folder) / "odd [dir], it's";
    fs::create_directories(dir);
    const fs::path target =
        dir / ("clip, a: it's [1]; x\nline" + fs::path(source).extension().string());
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    return target.string();
}

HostilePaths makeHostilePaths(const std::string& source, const std::string& folder) {
    const fs::path root(folder);
    HostilePaths paths;
    paths.relative = "clips/a.mp4";
    paths.protocol = "http://example.com/a.mp4";
    paths.fileScheme = "file:a.mp4";
    // Each name stays under the usual limit of 255 bytes, so the file can be created, while the
    // path as a whole is long: 250 + 250 + 104 bytes and three slashes are 607 before the root is
    // counted.
    const fs::path deep = root / std::string(250, 'd') / std::string(250, 'e');
    paths.tooLong = (deep / (std::string(100, 'f') + ".mp4")).string();
    // In a file path the two slashes after "http:" count as one, so these two folders make the
    // protocol name lead to a real file.
    for (const fs::path& target : {root / paths.relative, root / "http:" / "example.com" / "a.mp4",
                                   root / paths.fileScheme, fs::path(paths.tooLong)}) {
        fs::create_directories(target.parent_path());
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    }
    EXPECT_GT(paths.tooLong.size(), 600u);
    return paths;
}

// The old folder is read before the change. The current folder belongs to the whole process, so
// relative paths shift for other threads too.
CurrentFolder::CurrentFolder(const std::string& folder) : m_previous(fs::current_path().string()) {
    fs::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
    // The overload with an error code does not throw, which a destructor must not do.
    std::error_code ignored;
    fs::current_path(m_previous, ignored);
}

SSItemHandle appendVideo(SSProjectHandle project, const std::string& path) {
    SSClipHandle clip = SS_VideoClip_New(path.c_str(), 0, 0, -1.0, -1.0);
    if (!clip)
        return nullptr;
    const int main = SS_SwfTrack_GetTrackIndex(project);
    // Taken before the insertion, so it is the place behind the last item and then the index of
    // the new one: with two clips present the new one gets index 2 and the re-join is called for
    // index 1.
    const int count = SS_Track_GetItemCount(project, main);
    SS_Clip_SetTransitionEffectInfo(clip, 0, 1.0);
    if (SS_MainVideoTrack_InsertScene(project, count, clip) != 0)
        return nullptr;
    if (count > 0)
        SS_MainVideoTrack_ReLinkOneByOne(project, count - 1);
    return SS_Track_GetItemHandle(project, main, count);
}

SampleProject makeSampleProject(const std::string& firstClip, const std::string& secondClip) {
    SampleProject sample;
    sample.project = SS_CreateNewProject();
    SS_Project_SetVideoInfo(sample.project, 320, 180, 24.0f);
    sample.first = appendVideo(sample.project, firstClip);
    sample.second = appendVideo(sample.project, secondClip);
    // A function that returns a value cannot use ASSERT_, so a failure here is recorded and the
    // set-up goes on.
    EXPECT_NE(sample.first, nullptr);
    EXPECT_NE(sample.second, nullptr);

    SS_VideoClip_SetStartTimeInFile(sample.first, 0.5);
    SS_VideoClip_SetEndTimeInFile(sample.first, 2.5);
    // The trim changes the clip's length, so the re-join has to come after both of its times are
    // set.
    SS_MainVideoTrack_ReLinkOneByOne(sample.project, 0);
    SS_VideoClip_SetStartTimeInFile(sample.second, 0.5);
    SS_VideoClip_SetEndTimeInFile(sample.second, 2.0);
    SS_MainVideoTrack_ReLinkOneByOne(sample.project, 1);

    const int musicTrack = SS_MusicTrack_GetTrackIndex(sample.project);
    SSClipHandle clip = SS_AudioClip_New(music().c_str(), -1, -1.0, -1.0);
    EXPECT_NE(clip, nullptr);
    EXPECT_EQ(SS_Track_InsertClipItem(sample.project, musicTrack, 0, clip, 0.5), 0);
    sample.musicItem = SS_Track_GetItemHandle(sample.project, musicTrack, 0);
    SS_AudioClip_SetStartTimeInFile(sample.musicItem, 0.0);
    SS_AudioClip_SetEndTimeInFile(sample.musicItem, 1.0);
    SS_VideoOrAudioClip_SetAudioVolume(sample.musicItem, 1, 2.5f);
    SS_VideoOrAudioClip_SetAudioFadeIn(sample.musicItem, 1, 0.25);
    SS_VideoOrAudioClip_SetAudioFadeOut(sample.musicItem, 1, 0.25);
    return sample;
}

int runGraph(const std::string& graph, const std::vector<std::string>& outputArgs,
             std::string* output) {
    std::vector<std::string> argv = {
        QK_FFMPEG_PROGRAM, "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f",
        "lavfi",           "-i",       graph};
    argv.insert(argv.end(), outputArgs.begin(), outputArgs.end());
    return fixtures::runProgram(argv, output);
}

double firstFrameLuma(const std::string& graph) {
    std::string bytes;
    // No pixel format is asked for, so the graph itself must deliver 4:2:0. A 320x180 picture then
    // has 86400 bytes, of which 57600 are luma.
    EXPECT_EQ(runGraph(graph, {"-map", "0:v", "-frames:v", "1", "-f", "rawvideo", "-"}, &bytes), 0);
    // 4:2:0 planes: the first two thirds of the picture are the luma plane.
    const size_t lumaBytes = bytes.size() * 2 / 3;
    double sum = 0.0;
    for (size_t i = 0; i < lumaBytes; ++i)
        sum += static_cast<unsigned char>(bytes[i]);
    // No real average is negative, so -1 marks a graph that gave no picture.
    return lumaBytes == 0 ? -1.0 : sum / double(lumaBytes);
}

std::vector<float> decodeSound(const std::string& graph) {
    std::string bytes;
    EXPECT_EQ(runGraph(graph, {"-map", "0:a", "-ac", "1", "-f", "f32le", "-"}, &bytes), 0);
    // The division drops an incomplete sample at the end, and the copy below moves only whole
    // floats.
    std::vector<float> samples(bytes.size() / sizeof(float), 0.0f);
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// Expects samples at 44100 a second: 0.5 to 1.0 s covers indices 22050 to 44099. The end is cut to
// the sound there is, and an empty range gives -1, which no real result can be.
double rms(const std::vector<float>& samples, double fromSeconds, double toSeconds) {
    const size_t from = size_t(fromSeconds * 44100);
    const size_t to = std::min(samples.size(), size_t(toSeconds * 44100));
    if (to <= from)
        return -1.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

} // namespace projecttest
