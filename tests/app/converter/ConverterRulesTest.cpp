// The converter's list rules: item enabling, output names, size texts, track choices, accepted
// extensions.
#include "ConverterTestSupport.h"
#include "EncodingTask.h"
#include "InputExtensions.h"
#include "OutputNaming.h"
#include "OutputTexts.h"
#include "TaskSettings.h"
#include "shell/ItemEnabling.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace convertertest;

namespace {

// Builds a task from a name and a target type alone, with no media file behind it, which is all
// the naming tests below set.
std::shared_ptr<EncodingTask> taskNamed(const QString& name, const char* targetType) {
    auto task = std::make_shared<EncodingTask>();
    task->setName(name);
    std::strcpy(task->outputOption()->TargetType, targetType);
    return task;
}

} // namespace

// The state's fields are, in order: running, paused, number of tasks, number of selected tasks.
// The cases pair states that differ in one respect, so a wrong rule shows: tag 2 needs a selection
// where tag 3 needs only tasks, and tag 3 is off during a run but on again while it is paused.
TEST(ItemEnabling, FollowsTagAndRunState) {
    const ItemState idleEmpty{false, false, 0, 0};
    const ItemState idleTasks{false, false, 3, 0};
    const ItemState idleSelection{false, false, 3, 1};
    const ItemState running{true, false, 3, 1};
    const ItemState paused{true, true, 3, 1};
    struct Case {
        int tag;
        ItemState state;
        bool enabled;
    } const cases[] = {
        {1, idleEmpty, true},        {1, running, false},       {2, idleTasks, false},
        {2, idleSelection, true},    {3, idleEmpty, false},     {3, idleTasks, true},
        {3, running, false},         {3, paused, true},         {4, running, true},
        {4, paused, false},          {5, paused, true},         {5, idleTasks, false},
        {9, running, true},          {12, idleSelection, true}, {100, idleTasks, false},
        {101, idleTasks, true},      {101, running, false},     {108, idleSelection, false},
        {111, idleSelection, false}, {200, running, false},     {202, idleEmpty, false},
        {203, paused, true},         {204, paused, false},      {205, running, true},
        {206, idleSelection, true},  {210, running, true},      {241, running, false},
        {813, idleSelection, true},  {813, idleTasks, false},   {999, running, true},
    };
    // The tag is added to the failure text because every case shares this one check.
    for (const Case& c : cases)
        EXPECT_EQ(isItemEnabled(c.tag, c.state), c.enabled) << "tag " << c.tag;
}

TEST(OutputNaming, BatchNamesAreUniqueInTheListAndOnDisk) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<std::shared_ptr<EncodingTask>> tasks = {taskNamed("a.avi", "mp4"),
                                                        taskNamed("a.mkv", "mp4")};
    // Both sources reduce to a.mp4. The first task in the list keeps the plain name and the second
    // gets the number 1.
    converter::updateOutputFileNames(tasks, folder.path());
    EXPECT_EQ(tasks[0]->outName(), "a.mp4");
    EXPECT_EQ(tasks[1]->outName(), "a1.mp4");
    EXPECT_EQ(tasks[1]->outputName(), folder.path() + "/a1.mp4");

    // An empty file is enough to occupy a.mp4 on disk. The names are then worked out afresh from
    // the source names: the first task moves to a1.mp4, and the second, which held that name
    // before, moves on to a2.mp4.
    QFile existing(folder.path() + "/a.mp4");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    converter::updateOutputFileNames(tasks, folder.path());
    EXPECT_EQ(tasks[0]->outName(), "a1.mp4");
    EXPECT_EQ(tasks[1]->outName(), "a2.mp4");
}

// Unique patterns alone are not enough for image sequences. With a%d.jpg and a1%d.jpg, frame 11 of
// the first and frame 1 of the second would both be a11.jpg.
TEST(OutputNaming, ImageSequencesOfOneBaseNeverShareFrames) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<std::shared_ptr<EncodingTask>> tasks = {
        taskNamed("a.avi", "jpg"), taskNamed("a.mkv", "jpg"), taskNamed("a1.mov", "jpg")};
    converter::updateOutputFileNames(tasks, folder.path());
    QStringList firstFrames;
    for (const auto& task : tasks) {
        EXPECT_TRUE(task->outputName().endsWith("%d.jpg")) << task->outputName().toStdString();
        firstFrames.append(task->outputName().replace("%d", "1"));
        // Frame 1 of one pattern is never frame 11 of another.
        firstFrames.append(task->outputName().replace("%d", "11"));
    }
    firstFrames.removeDuplicates();
    // Three tasks with two frames each give six names; one shared frame would leave fewer after
    // the duplicates are removed.
    EXPECT_EQ(firstFrames.size(), 6);
}

TEST(TaskSettings, SizeEstimateTexts) {
    // Seconds x bit/s x 1.1 x 0.125 gives 9306000 bytes. The units are decimal, so this reads
    // 9.31MB; dividing by 1024 twice would give 8.87.
    EXPECT_EQ(outputtexts::sizeEstimateText(60 * 1128000 * 1.1 * 0.125), "9.31MB");
    EXPECT_EQ(outputtexts::sizeEstimateText(900), "900Bytes");
    EXPECT_EQ(outputtexts::sizeEstimateText(1500), "1.50KB");

    EncodingTask task;
    task.setDbDuration(60);
    task.mediaInfo()->video_stream_index = 0;
    ConversionOption& option = *task.outputOption();
    option.bVideoCustomBitRate = 1;
    // The custom video rate is in kbit/s and the source audio rate in bit/s. Together they make
    // 1000 x 1000 + 128000 = 1128000 bit/s, the rate used in the first check above.
    option.nVideoCustomBitRate = 1000;
    option.nSourceAudioBitRate = 128000;
    outputtexts::refresh(task);
    EXPECT_EQ(task.sOutSize(), "9.31MB");
    EXPECT_EQ(task.sOutVideoBitrate(), "1000 kbps");
}

// "No Audio" takes the sound out of the estimate, and a track brings it back.
TEST(TaskSettings, EstimateFollowsTheAudioChoice) {
    EncodingTask task;
    task.setDbDuration(60);
    task.setArrayAudioTracks({"aac", "No Audio"});
    ConversionOption& option = *task.outputOption();
    option.bVideoCustomBitRate = 1;
    option.nVideoCustomBitRate = 1000;
    option.nSourceAudioBitRate = 128000;
    converter::changeAudioTrack(task, 1);
    EXPECT_EQ(task.sOutSize(), "8.25MB"); // 60 s x 1000 kbit/s x 1.1 / 8
    // Going back to a track must restore the full estimate, so switching the sound off may not
    // lose the source's audio rate.
    converter::changeAudioTrack(task, 0);
    EXPECT_EQ(task.sOutSize(), "9.31MB");
}

// Settings copied from a video task onto a file without pictures: the receiving row shows
// the audio alone, counts no video and names the record's codecs and format.
TEST(TaskSettings, CopiedVideoSettingsOnAPictureLessFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EncodingTask reference;
    ConversionOption& video = *reference.outputOption();
    video.bVideoCustomBitRate = 1;
    video.nVideoCustomBitRate = 1000;
    std::strcpy(video.cVideoCodec, "libx264");
    std::strcpy(video.cAudioCodec, "aac");
    std::strcpy(video.TargetType, "mp4");
    std::strcpy(video.FormatName, "MP4 H.264");

    EncodingTask music;
    music.setName("song.wav");
    music.setDbDuration(10);
    // A stream index of -1 marks the file as having no pictures, although the settings copied onto
    // it carry a video rate.
    music.mediaInfo()->video_stream_index = -1;
    music.outputOption()->nSourceAudioBitRate = 128000;
    converter::refreshATask(music, reference, folder.path());
    EXPECT_EQ(music.sOutResolution(), "--");
    EXPECT_EQ(music.sOutVideoBitrate(), "Original");
    // Counting the copied 1000 kbit/s of video as well would give 1551000 bytes, or 1.55MB.
    EXPECT_EQ(music.sOutSize(), "176.00KB"); // 10 s x 128000 bit/s x 1.1 / 8
    EXPECT_EQ(music.sOutVideoCodec(), "libx264");
    EXPECT_EQ(music.sOutExtension(), "mp4");
    EXPECT_EQ(music.formatName(), "MP4 H.264");
    // The base name stays the receiving file's own; only the extension comes from the copied
    // settings.
    EXPECT_EQ(music.outName(), "song.mp4");
}

TEST(TaskSettings, AudioTrackChoiceMapsTheTrackItself) {
    EncodingTask task;
    // Four tracks carry the same label, so finding a track by its text would end at index 2 for
    // all of them. The map has to come from the chosen index: 4 gives 0:a:4.
    task.setArrayAudioTracks(
        {"aac:(English)", "aac:(French)", "aac", "aac", "aac", "aac", "No Audio"});
    struct Case {
        int index;
        const char* map;
    } const cases[] = {{0, "0:a:0"}, {2, "0:a:2"}, {4, "0:a:4"}, {5, "0:a:5"}};
    for (const Case& c : cases) {
        converter::changeAudioTrack(task, c.index);
        EXPECT_STREQ(task.outputOption()->cAudioMap, c.map) << c.index;
        EXPECT_EQ(task.outputOption()->bDisableAudio, 0);
        EXPECT_EQ(task.audioTrackName(), task.arrayAudioTracks().at(c.index));
    }
    // The last entry is not a track, so choosing it sets the disable flag instead of selecting a
    // seventh stream.
    converter::changeAudioTrack(task, 6);
    EXPECT_EQ(task.outputOption()->bDisableAudio, 1);
    EXPECT_EQ(task.audioTrackName(), "No Audio");
}

TEST(TaskSettings, SubtitlePathsThatDoNotFitAreRefused) {
    EncodingTask task;
    task.setArraySubtitleTracks({"No Subtitle", "Load Subtitle..."});
    task.setArraySubtitleTracksForShow({"No Subtitle", "Load Subtitle..."});
    ASSERT_EQ(converter::loadSubtitle(task, "/tmp/one.srt"), converter::SubtitleChoice::Applied);
    EXPECT_STREQ(task.outputOption()->cSubtitlePath, "/tmp/one.srt");
    EXPECT_EQ(task.subtitleTrackName(), "one.srt");

    // 5 + 260 + 4 makes a path of 269 characters, too long for the option's path field.
    const QString longPath = "/tmp/" + QString(260, 'x') + ".srt";
    EXPECT_EQ(converter::loadSubtitle(task, longPath), converter::SubtitleChoice::Refused);
    // A refusal leaves the earlier choice in force and adds no entry: the list still holds its two
    // fixed entries and one.srt.
    EXPECT_STREQ(task.outputOption()->cSubtitlePath, "/tmp/one.srt");
    EXPECT_EQ(task.arraySubtitleTracks().size(), 3);

    // Loading a listed file again changes nothing but the choice.
    ASSERT_EQ(converter::loadSubtitle(task, "/tmp/one.srt"), converter::SubtitleChoice::Applied);
    EXPECT_EQ(task.arraySubtitleTracks().size(), 3);
    ASSERT_EQ(converter::changeSubtitleTrack(task, 0), converter::SubtitleChoice::Applied);
    // Choosing the first entry has to empty the path too, or the earlier subtitle would stay in
    // the options.
    EXPECT_STREQ(task.outputOption()->cSubtitlePath, "");
    EXPECT_EQ(task.subtitleTrackName(), "No Subtitle");
}

TEST(InputExtensions, ByViewType) {
    // These totals pin the size of both lists, so adding or removing an extension means changing
    // them here as well.
    EXPECT_EQ(converter::videoInputExtensions().size(), 45);
    EXPECT_EQ(converter::audioInputExtensions().size(), 28);
    struct Case {
        const char* path;
        int viewType;
        bool accepted;
    } const cases[] = {
        {"/m/a.MP4", 0, true},        {"/m/a.mp4", 1, false},   {"/m/a.flac", 1, true},
        {"/m/a.flac", 0, false},      {"/m/a.dvr-ms", 1, true}, {"/m/a.mp4", 2, false},
        {"/m/noextension", 0, false}, {"/m/a.vob", 0, true},
    };
    // View type 0 takes video files and 1 takes audio files. The match ignores case (a.MP4), copes
    // with a hyphen in the extension (dvr-ms) and refuses a name without an extension.
    for (const Case& c : cases)
        EXPECT_EQ(converter::isSupportFormat(c.path, c.viewType), c.accepted) << c.path;
}

TEST(TaskSettings, EditButtonFollowsASingleProjectSelection) {
    struct Case {
        QStringList selected;
        bool current;
        bool enabled;
    } const cases[] = {
        {{"/p/a.ktpj"}, false, true},
        {{"/p/a.KTPJ"}, false, true},
        {{"/p/a.mp4"}, true, false},
        {{"/p/a.ktpj", "/p/b.ktpj"}, false, false},
        {{"/p/a.mp4", "/p/b.mp4"}, true, true},
        {{}, true, true},
    };
    // Exactly one selected path decides the result by its extension, in either case, whatever the
    // current value was. With none or several selected, the current value is returned unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(converter::editButtonEnabled(c.selected, c.current), c.enabled)
            << c.selected.join(",").toStdString();
}
