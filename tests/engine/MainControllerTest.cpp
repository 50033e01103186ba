/*
 * Exercises the conversion facade without a window: first its text and image helpers as plain
 * calls, then the building of tasks from files, then whole runs. Building has two stages: a probe
 * reads the file, and a fill puts the result into an EncodingTask and raises an alert for most
 * refusals. Tests do both through the fixture's create, or call probeTaskFile on workers and hand
 * the TaskProbe to createConvertTask. Alerts go to a scripted dialog service, where they are
 * counted. A run needs tasks that were built first, and is followed through the runner thread and
 * an atomic that the progress callback writes.
 */
#include "MainController.h"

#include "ConversionOption.h"
#include "EncodingTask.h"
#include "FfmpegThreadDelegate.h"
#include "Fixtures.h"
#include "ImageLookup.h"
#include "KNXCommonMethods.h"
#include "OutputTexts.h"
#include "Profile.h"
#include "ScriptedDialogService.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QColor>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives the baseline option that tests copy and alter. The braces zero all fields not set here, so
// flags such as bDisableVideo start false and unset strings are empty.
ConversionOption mp4Option() {
    ConversionOption option{};
    std::strcpy(option.TargetType, "mp4");
    std::strcpy(option.FormatName, "MP4");
    std::strcpy(option.cVideoCodec, "libx264");
    std::strcpy(option.cAudioCodec, "aac");
    std::strcpy(option.Para, "-preset ultrafast");
    // In ffmpeg's map syntax the trailing '?' makes the map optional, so an input without a video
    // stream does not fail on it.
    std::strcpy(option.cMapAll, "0:v:0?");
    option.nVideoBitRateLevel = 2.5f;
    option.nVideoBitRateLevel3 = 100;
    option.nAspect = 4;
    return option;
}

// The test framework builds a new fixture object for each test, so the alert counts start from
// zero and no task or run carries over.
class MainControllerTest : public ::testing::Test {
protected:
    // Runs both stages in one call, on the calling thread. The tests below expect 0 for a filled
    // task and -1 for a refused file. The temporary home is also the output folder, so a source
    // placed there shares its folder with its output.
    int create(EncodingTask& task, const std::string& path,
               const ConversionOption& option = mp4Option()) {
        return m_facade.createConvertTask(task, QString::fromStdString(path), m_profile, option,
                                          QString::fromStdString(m_home.path()));
    }

    // Declaration order matters: m_scoped takes a reference to m_dialogs, so it must be built
    // after it and is destroyed before it. The home comes first and so outlives the facade.
    fixtures::TempHome m_home;
    platform::ScriptedDialogService m_dialogs;
    platform::ScopedDialogService m_scoped{m_dialogs};
    MainController m_facade;
    Profile m_profile;
};

// sizeText counts in steps of 1024 and changes unit only above the limit: 1024 stays in bytes,
// 1025 becomes KB, and 1572864 / 1048576 gives 1.50MB. durationText does not pad: 3725 = 3600 + 2
// * 60 + 5 gives "1:2:5".
TEST(MainControllerTexts, SizesDurationsAndEstimates) {
    EXPECT_EQ(MainController::sizeText(1024), "1024Bytes");
    EXPECT_EQ(MainController::sizeText(1025), "1.00KB");
    EXPECT_EQ(MainController::sizeText(1572864), "1.50MB");
    EXPECT_EQ(MainController::durationText(3725), "1:2:5");
    EXPECT_EQ(MainController::durationText(59), "0:0:59");
    // Estimates use decimal units, unlike sizeText. Here 60 s at 1128000 bit/s, times 1.1, times
    // 0.125 for bytes, is 9306000, shown as 9.31MB; dividing by 1048576 would give 8.87.
    EXPECT_EQ(outputtexts::sizeEstimateText(60 * 1128000 * 1.1 * 0.125), "9.31MB");
    EXPECT_EQ(outputtexts::sizeEstimateText(1500), "1.50KB");
    EXPECT_EQ(outputtexts::sizeEstimateText(999), "999Bytes");
}

// The label is the codec word after the kind, ending at a space or a comma: "aac (LC), ..." gives
// "aac" and "mp3, ..." gives "mp3". Video gets an empty label.
TEST(MainControllerTexts, TrackLabelsFromDescriptions) {
    struct Case {
        const char* explain;
        int type;
        const char* label;
    };
    const Case cases[] = {
        {"Audio: aac (LC), 44100 Hz, stereo, fltp, 128 kb/s", 1, "aac"},
        {"Audio: mp3, 44100 Hz", 1, "mp3"},
        {"Subtitle: subrip", 2, "subrip"},
        {"Video: h264 (High), yuv420p, 320x240", 0, ""},
    };
    for (const auto& c : cases) {
        // Reset for each row, so that a 1 or 2 from the row before cannot pass for this row's
        // result.
        int type = 0;
        EXPECT_EQ(MainController::getMediaTagFromExplain(c.explain, &type), c.label) << c.explain;
        EXPECT_EQ(type, c.type) << c.explain;
    }
}

// Each colour is scaled by alpha / 255. In the second pixel alpha is 128, so 200 becomes 100, 100
// becomes 50 and 50 becomes 25; the third has alpha 0 and loses its colour entirely.
TEST(MainControllerImages, RgbaRowsBecomeAPremultipliedImage) {
    const unsigned char rgba[] = {200, 100, 50, 255, 200, 100, 50, 128, 10, 20, 30, 0};
    const QImage image = MainController::convertBitmapRGBA8ToNSImage(rgba, 3, 1);
    ASSERT_EQ(image.size(), QSize(3, 1));
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888_Premultiplied);
    const unsigned char* row = image.constScanLine(0);
    EXPECT_EQ(std::vector<int>(row, row + 12),
              (std::vector<int>{200, 100, 50, 255, 100, 50, 25, 128, 0, 0, 0, 0}));
    // The opaque pixel is the one read back as a colour, since scaling by 255 / 255 loses nothing
    // to rounding.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(200, 100, 50));
    // Zero width or a null buffer yields a null image, which callers can test with isNull.
    EXPECT_TRUE(MainController::convertBitmapRGBA8ToNSImage(rgba, 0, 1).isNull());
    EXPECT_TRUE(MainController::convertBitmapRGBA8ToNSImage(nullptr, 3, 1).isNull());
}

TEST_F(MainControllerTest, RefusesBlockedAndNonMediaFiles) {
    EncodingTask task;
    const fs::path vob = fs::path(m_home.path()) / "clip.VOB";
    // The copy holds a real, playable video, so the refusal can come only from the extension,
    // which is matched here in upper case.
    fs::copy_file(fixtures::videoWithAudio(), vob);
    EXPECT_EQ(create(task, vob.string()), -1);
    ASSERT_EQ(m_dialogs.alerts().size(), 1u);
    EXPECT_EQ(m_dialogs.alerts()[0].title, "Alert");
    EXPECT_TRUE(m_dialogs.alerts()[0].message.startsWith("Can not convert this type of files."));

    EXPECT_EQ(create(task, fixtures::textFile()), -1);
    EXPECT_EQ(create(task, fixtures::emptyFile()), -1);
    ASSERT_EQ(m_dialogs.alerts().size(), 3u);
    // Index 1 belongs to the text file; 0 was the blocked clip and 2 the empty file. The size
    // assertion above must come first, or a missing alert would mean reading past the end.
    const platform::AlertRequest& invalid = m_dialogs.alerts()[1];
    EXPECT_TRUE(
        invalid.message.startsWith("'" + QString::fromStdString(fixtures::textFile()) + "' "));
    // The user sees the shipped texts, not the lookup keys.
    EXPECT_EQ(invalid.title, "Alert");
    EXPECT_FALSE(invalid.message.endsWith("invalid_video"));
    EXPECT_EQ(invalid.buttons, (QStringList{"OK", "Cancel"}));

    EXPECT_EQ(create(task, "/no/extension/here"), -1);
    EXPECT_EQ(m_dialogs.alerts().size(), 3u); // silently

    // A path too long for the probe record is refused, not cut to the name of another file.
    const std::string longName(sizeof(MediaInfo::filename), 'a');
    // The name alone fills the whole filename array and leaves no room for the terminating zero,
    // so the path is too long wherever the home lies. Unlike a missing extension, this refusal
    // does raise an alert.
    EXPECT_EQ(create(task, m_home.path() + "/" + longName + ".mp4"), -1);
    EXPECT_EQ(m_dialogs.alerts().size(), 4u);
}

// Video, French and English audio, an English text subtitle.
std::string languagesClip() {
    // The subtitle source lives in the shared fixture folder and is written only when absent, so
    // later callers reuse it.
    const std::string srt = (fs::path(fixtures::fixtureDir()) / "facade.srt").string();
    if (!fs::exists(srt)) {
        // The stream is a temporary, closed at the end of this statement, so the text is fully on
        // disk before generate reads it.
        std::ofstream(srt) << "1\n00:00:00,000 --> 00:00:01,500\nHello\n\n"
                              "2\n00:00:01,500 --> 00:00:02,000\nWorld\n";
    }
    // Inputs 0 to 3 are the video, the two tones and the subtitle, and the maps keep that order,
    // so s:a:0 is the French track and s:a:1 the English one. Without explicit maps ffmpeg would
    // choose a single audio stream.
    return fixtures::generate("facade-languages.mkv", {"-f",
                                                       "lavfi",
                                                       "-i",
                                                       "testsrc=size=320x240:rate=25:duration=2",
                                                       "-f",
                                                       "lavfi",
                                                       "-i",
                                                       "sine=frequency=440:duration=2",
                                                       "-f",
                                                       "lavfi",
                                                       "-i",
                                                       "sine=frequency=660:duration=2",
                                                       "-i",
                                                       srt,
                                                       "-map",
                                                       "0",
                                                       "-map",
                                                       "1",
                                                       "-map",
                                                       "2",
                                                       "-map",
                                                       "3",
                                                       "-c:v",
                                                       "libx264",
                                                       "-preset",
                                                       "ultrafast",
                                                       "-c:a",
                                                       "aac",
                                                       "-c:s",
                                                       "srt",
                                                       "-metadata:s:a:0",
                                                       "language=fre",
                                                       "-metadata:s:a:1",
                                                       "language=eng",
                                                       "-metadata:s:s:0",
                                                       "language=eng"});
}

TEST_F(MainControllerTest, TwoLanguagesAndATextSubtitle) {
    const std::string mkv = languagesClip();
    EncodingTask task;
    ASSERT_EQ(create(task, mkv), 0);
    // "No Audio" closes the list and the first real track is preselected. Subtitles work the other
    // way round: the fixed entries come first and "No Subtitle" is preselected.
    EXPECT_EQ(task.arrayAudioTracks(), (QStringList{"aac:(French)", "aac:(English)", "No Audio"}));
    EXPECT_EQ(task.audioTrackName(), "aac:(French)");
    EXPECT_TRUE(task.hasAudioTrack());
    const QStringList subtitles = task.arraySubtitleTracks();
    ASSERT_EQ(subtitles.size(), 3);
    EXPECT_EQ(subtitles.mid(0, 2), (QStringList{"No Subtitle", "Load Subtitle..."}));
    // From index 2 on, the entries are paths of extracted files, while arraySubtitleTracksForShow
    // holds the readable label at the same index. Both lists must stay aligned.
    EXPECT_GT(fs::file_size(subtitles[2].toStdString()), 0u);
    EXPECT_EQ(task.arraySubtitleTracksForShow()[2], "subrip:(English)");
    EXPECT_EQ(task.subtitleTrackName(), "No Subtitle");
    EXPECT_FALSE(task.thumbnail().isNull());
    EXPECT_EQ(task.sInResolution(), "320x240");
}

// A subtitle stream that gives no text (here one without events; a bitmap stream likewise)
// leaves an empty file behind the extraction: it is not offered as a track.
TEST_F(MainControllerTest, SubtitleStreamWithoutTextAddsNoTrack) {
    const std::string ass = (fs::path(fixtures::fixtureDir()) / "facade-no-events.ass").string();
    if (!fs::exists(ass)) {
        // The header and the style make this a valid subtitle stream, but no Dialogue line
        // follows, so extraction has nothing to write.
        std::ofstream(ass) << "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                              "Format: Name, Fontname, Fontsize\nStyle: Default,Arial,20\n\n"
                              "[Events]\nFormat: Layer, Start, End, Style, Text\n";
    }
    const std::string mkv = fixtures::generate(
        "facade-empty-subtitle.mkv",
        {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1", "-i", ass, "-map", "0",
         "-map", "1", "-c:v", "libx264", "-preset", "ultrafast", "-c:s", "copy"});
    EncodingTask task;
    ASSERT_EQ(create(task, mkv), 0);
    EXPECT_EQ(task.arraySubtitleTracks(), (QStringList{"No Subtitle", "Load Subtitle..."}));
    EXPECT_EQ(task.arraySubtitleTracksForShow(), (QStringList{"No Subtitle", "Load Subtitle..."}));
    const fs::path subtitleFolder(KNXCommonMethods::applicationSupportLocation().toStdString() +
                                  "Subtitle");
    // A folder that was never made passes as well as an empty one; an extracted file left behind
    // fails the test.
    EXPECT_TRUE(!fs::exists(subtitleFolder) || fs::is_empty(subtitleFolder));
}

TEST_F(MainControllerTest, AudioFileIsMusic) {
    EncodingTask task;
    ConversionOption option = mp4Option();
    ASSERT_EQ(create(task, fixtures::audioOnly(2.0), option), 0);
    EXPECT_TRUE(task.isMusic());
    // The option passed in had this flag false from zero initialisation, so the true value was set
    // while the task was built from a file without video.
    EXPECT_TRUE(task.outputOption()->bDisableVideo);
    EXPECT_EQ(task.sInResolution(), "--");
    EXPECT_EQ(task.sOutResolution(), "--");
    // The option asks for a video bitrate level of 2.5, yet without video the text falls back to
    // "Original".
    EXPECT_EQ(task.sOutVideoBitrate(), "Original");
    EXPECT_EQ(task.arrayAudioTracks().last(), "No Audio");
    // The "audio" image stands in for a thumbnail (or nothing when the image is not shipped).
    EXPECT_EQ(task.thumbnail().isNull(), platform::imageNamed("audio").isNull());
    // 2 s at the source's 1411.2 kbit/s PCM rate.
    EXPECT_EQ(task.sOutSize(), outputtexts::sizeEstimateText(2 * 1411200 * 1.1 * 0.125));
}

// Ignores the notifications and keeps only the progress. The value is atomic because the runner
// writes it while the test thread reads it.
class QuietDelegate : public FfmpegThreadDelegate {
public:
    void sendFileToiTunes(const QString&) override {}
    void addFileToDVDMpegList(const QString&) override {}
    void conversionEnd() override {}
    std::atomic<double> secondsDone{0};
};

// The cast goes back through FfmpegThreadDelegate, the type the pointer had when it became a void
// pointer. Going straight to QuietDelegate would be right only while that base sits at offset
// zero.
int ignore(int, int, int, const char*, void* caller, double secondsDone) {
    static_cast<QuietDelegate*>(static_cast<FfmpegThreadDelegate*>(caller))->secondsDone =
        secondsDone;
    return 0;
}

TEST_F(MainControllerTest, AwkwardFileNameConverts) {
    const fs::path awkward =
        fs::path(m_home.path()) / "-odd name 'quoted' \"double\", a:b [1] café.mp4";
    fs::copy_file(fixtures::videoWithAudio(), awkward);
    ConversionOption option = mp4Option();
    // The source already lies in the output folder, so an mp4 target would have the source's own
    // path; another extension keeps the two apart.
    std::strcpy(option.TargetType, "mkv");
    auto task = std::make_shared<EncodingTask>();
    ASSERT_EQ(create(*task, awkward.string(), option), 0);
    EXPECT_EQ(task->name().toStdString(), awkward.filename().string());

    QuietDelegate delegate;
    m_facade.startEncodingTasks({task}, &ignore, &delegate);
    // This thread blocks here, so the progress callback must not wait for it; ignore only stores a
    // number. The time limit turns a hung run into a failure.
    ASSERT_TRUE(m_facade.runningThread()->wait(60000));
    EXPECT_EQ(task->status(), "Completed");
    const std::string output = task->outputName().toStdString();
    EXPECT_EQ(fs::path(output).filename().string(),
              "-odd name 'quoted' \"double\", a:b [1] café.mkv");
    EXPECT_NEAR(fixtures::probeDuration(output), 2.0, 0.2);
}

TEST_F(MainControllerTest, CancelStopsTheRun) {
    // A minute of video with the slow preset set below keeps the first job busy long enough for
    // the cancel to reach it midway.
    const std::string longClip = fixtures::generate(
        "facade-long.mp4", {"-f", "lavfi", "-i", "testsrc=size=640x480:rate=25:duration=60", "-c:v",
                            "libx264", "-preset", "ultrafast"});
    ConversionOption option = mp4Option();
    std::strcpy(option.Para, "-preset veryslow");
    auto first = std::make_shared<EncodingTask>();
    auto second = std::make_shared<EncodingTask>();
    ASSERT_EQ(create(*first, longClip, option), 0);
    ASSERT_EQ(create(*second, fixtures::videoWithAudio(), option), 0);
    QuietDelegate delegate;
    m_facade.startEncodingTasks({first, second}, &ignore, &delegate);
    // Waits for real progress, so that the cancel hits a job under way. The isFinished check ends
    // the loop when the run fails before it reports anything.
    while (delegate.secondsDone == 0 && !m_facade.runningThread()->isFinished())
        QThread::msleep(20);
    m_facade.cancelEncoding();
    ASSERT_TRUE(m_facade.runningThread()->wait(30000));
    EXPECT_EQ(first->status(), "Cancelled");
    // The empty status shows that the queued task was never begun: cancelling ends the whole list
    // and not just the current job.
    EXPECT_EQ(second->status(), "");
}

// The slow stage runs on workers (several at once) and shows nothing; the fill stage on this
// thread needs nothing of the file any more: it works after the file is gone.
TEST_F(MainControllerTest, ProbeStageOnWorkersThenFillWithoutMedia) {
    const fs::path clip = fs::path(m_home.path()) / "moved away.mkv";
    // A copy is used because the test deletes the file later, and the generated clip is shared
    // with other tests. Making it here also means that it is complete before the workers start.
    fs::copy_file(languagesClip(), clip);
    const QString path = QString::fromStdString(clip.string());
    std::vector<std::future<TaskProbe>> workers;
    // The async policy forces real threads. With the default one, a call may be deferred until get
    // and run on this thread, one after another. The path is captured by value, so each worker has
    // its own QString.
    for (int i = 0; i < 4; ++i)
        workers.push_back(
            std::async(std::launch::async, [path] { return MainController::probeTaskFile(path); }));
    std::vector<TaskProbe> probes;
    for (auto& worker : workers)
        probes.push_back(worker.get());
    EXPECT_TRUE(m_dialogs.alerts().empty());

    std::set<QString> subtitleFiles;
    for (const TaskProbe& probe : probes) {
        ASSERT_TRUE(probe.ok());
        // A probe lists only what the file contains. "No Audio", "No Subtitle" and "Load
        // Subtitle..." are added by the fill stage, as the task's lists below show.
        EXPECT_EQ(probe.audioTracks, (QStringList{"aac:(French)", "aac:(English)"}));
        EXPECT_EQ(probe.subtitleLabels, QStringList{"subrip:(English)"});
        ASSERT_EQ(probe.subtitlePaths.size(), 1);
        EXPECT_GT(fs::file_size(probe.subtitlePaths[0].toStdString()), 0u);
        subtitleFiles.insert(probe.subtitlePaths[0]);
        EXPECT_EQ(probe.streams.size(), size_t(probe.info.stream_count));
        EXPECT_FALSE(probe.thumbnail.isNull());
    }
    // Workers extracting at the same moment each got a file of their own.
    EXPECT_EQ(subtitleFiles.size(), probes.size());

    // Removed after all the probes have returned and before the fill, so anything the fill still
    // tried to read from the clip would fail.
    fs::remove(clip);
    m_profile.setIniFile("/profiles/mp4.ini");
    EncodingTask task;
    ASSERT_EQ(m_facade.createConvertTask(task, probes[0], m_profile, mp4Option(),
                                         QString::fromStdString(m_home.path())),
              0);
    EXPECT_EQ(task.fullName(), path);
    EXPECT_EQ(task.name(), "moved away.mkv");
    EXPECT_EQ(task.arrayAudioTracks(), (QStringList{"aac:(French)", "aac:(English)", "No Audio"}));
    EXPECT_EQ(task.arraySubtitleTracks(),
              (QStringList{"No Subtitle", "Load Subtitle...", probes[0].subtitlePaths[0]}));
    EXPECT_EQ(task.arraySubtitleTracksForShow()[2], "subrip:(English)");
    EXPECT_EQ(task.sInResolution(), "320x240");
    EXPECT_EQ(task.duration(), "0:0:2");
    EXPECT_FALSE(task.thumbnail().isNull());
    // The output path is the output folder, the source name without its extension, and the
    // option's TargetType.
    EXPECT_EQ(task.outputName().toStdString(), m_home.path() + "/moved away.mp4");
    EXPECT_TRUE(m_dialogs.alerts().empty());
}

// A refusal found on a worker is shown by the fill stage, on this thread, once.
TEST_F(MainControllerTest, RefusalFoundOnAWorkerIsShownByTheFillStage) {
    const QString text = QString::fromStdString(fixtures::textFile());
    // get is called at once, so nothing runs in parallel; what matters is that the probe runs off
    // this thread and has to carry its refusal back as a status.
    TaskProbe probe = std::async(std::launch::async, [text] {
                          return MainController::probeTaskFile(text);
                      }).get();
    EXPECT_EQ(probe.status, TaskProbe::Status::NotMedia);
    EXPECT_TRUE(m_dialogs.alerts().empty());
    EncodingTask task;
    EXPECT_EQ(m_facade.createConvertTask(task, probe, m_profile, mp4Option(),
                                         QString::fromStdString(m_home.path())),
              -1);
    ASSERT_EQ(m_dialogs.alerts().size(), 1u);
    EXPECT_TRUE(m_dialogs.alerts()[0].message.startsWith("'" + text + "' "));
    EXPECT_EQ(MainController::probeTaskFile("/no/extension/here").status,
              TaskProbe::Status::NoExtension);
    // No such file exists, so the status shows that the extension is judged before the file is
    // opened.
    EXPECT_EQ(MainController::probeTaskFile("/x/clip.VOB").status,
              TaskProbe::Status::BlockedFormat);
}

} // namespace
