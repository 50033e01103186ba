// The media properties window: records to texts, a real probe of a generated file shown centred
// over the converter window, and the inputs it refuses with an alert (a path too long for the
// probe record, a file that is not media).
#include "Fixtures.h"
#include "MediaPropertyConcern.h"
#include "NSPropertyWindow.h"
#include "Screenshot.h"
#include "ScriptedDialogService.h"
#include "fflib.h"
#include "ui_PropertyWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// QApplication keeps referring to argc and argv for its whole life, so they are static. Qt allows
// one application object at a time, and the qApp check makes repeated calls harmless. The object
// is never deleted and serves all tests of the process.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "properties_tests";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
}

// Waits for something the event loop delivers. qWait runs the loop in 10 ms steps, so queued
// signals and timers get through, where a plain sleep would hold them up. The condition is asked
// once more at the end, so the return value is its state after the deadline: false means timed
// out.
bool pumpUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

// One row: the numbers put into a MediaInfo, then the texts the window has to show for them.
struct TextCase {
    const char* name;
    int width, height;
    double aspect, frameRate, audioBitRate, sampleRate;
    int channels;
    const char* resolution;
    const char* aspectText;
    const char* frameRateText;
    const char* bitRateText;
};

// GoogleTest finds this overload by the argument's type and then prints a failing row by name
// instead of as raw bytes.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

// The rows sit on both sides of the limits. 1.3334 is about 0.00007 from 4/3 and still reads "4 :
// 3", while 1.334 is about 0.0007 away and is shown as a number with four decimals. Bit rates are
// rounded to the nearest kbps: 127600 gives 128 and 127400 gives 127. SoundOnly pins that zeros
// are shown as zeros when they come in a record.
const TextCase kTexts[] = {
    {"FourByThree", 640, 480, 640.0 / 480.0, 25.0, 128000, 44100, 2, "640 * 480", "4 : 3",
     "25.00 fps", "128 kbps"},
    {"SixteenByNine", 1920, 1080, 1920.0 / 1080.0, 29.97, 192000, 48000, 6, "1920 * 1080", "16 : 9",
     "29.97 fps", "192 kbps"},
    {"FiveByFour", 1280, 1024, 1.25, 30, 96000, 32000, 1, "1280 * 1024", "1.2500", "30.00 fps",
     "96 kbps"},
    {"JustOffFourByThree", 720, 540, 1.334, 8, 64000, 22050, 2, "720 * 540", "1.3340", "8.00 fps",
     "64 kbps"},
    {"WithinToleranceOfFourByThree", 720, 540, 1.3334, 10, 127600, 44100, 2, "720 * 540", "4 : 3",
     "10.00 fps", "128 kbps"},
    {"SoundOnly", 0, 0, 0.0, 0, 127400, 44100, 2, "0 * 0", "0.0000", "0.00 fps", "127 kbps"},
};

class PropertyTextsTest : public ::testing::TestWithParam<TextCase> {
protected:
    void SetUp() override { ensureApplication(); }
};

TEST_P(PropertyTextsTest, ShowsTheRecordAsTexts) {
    const TextCase& c = GetParam();
    // The braces set the whole record to zero, so fields not filled below have a known value.
    MediaInfo info{};
    std::strcpy(info.video_codec, "h264");
    std::strcpy(info.audio_codec, "aac");
    info.width = c.width;
    info.height = c.height;
    info.aspectratio = c.aspect;
    info.video_framerate = c.frameRate;
    info.audio_bitrate = c.audioBitRate;
    info.audio_samplerate = c.sampleRate;
    info.audio_channels = c.channels;
    NSPropertyWindow window;
    // The record goes straight into the window, without a probe, so this test covers the
    // formatting alone.
    window.ShowMediaInfomation(info);
    Ui::PropertyWindow& ui = window.ui();
    EXPECT_EQ(ui.videoCodec->text(), "h264");
    EXPECT_EQ(ui.resolution->text(), c.resolution);
    EXPECT_EQ(ui.videoAspectRatio->text(), c.aspectText);
    EXPECT_EQ(ui.frameRate->text(), c.frameRateText);
    EXPECT_EQ(ui.audioCodec->text(), "aac");
    EXPECT_EQ(ui.channels->text(), QString::number(c.channels));
    EXPECT_EQ(ui.sampleRate->text(), QString::number(int(c.sampleRate)) + " Hz");
    EXPECT_EQ(ui.audioBitRate->text(), c.bitRateText);
}

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Records, PropertyTextsTest, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// Members are destroyed in reverse order, so the concern and the converter window go first, and
// the scripted dialogs are still there while they do.
class MediaPropertyConcernTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed place and size give the converter a known centre, which the property window's
        // position is measured against.
        converter.setGeometry(200, 150, 1000, 700);
        converter.show();
    }
    // Asks and waits for the answer.
    void show(const QString& path) {
        bool answered = false;
        QObject::connect(&concern, &MediaPropertyConcern::mediaPropertyAnswered,
                         [&] { answered = true; });
        concern.ShowMediaProperty(path, &converter);
        ASSERT_TRUE(pumpUntil([&] { return answered; }));
    }

    // Members are built before SetUp runs, so making the application there would be too late for
    // the QWidget below. As the first member, this struct makes it in its constructor.
    struct ApplicationFirst {
        ApplicationFirst() { ensureApplication(); }
    } application; // before the widgets below
    platform::ScriptedDialogService dialogs;
    // Refers to dialogs and must therefore be declared after it: it is built later and destroyed
    // earlier.
    platform::ScopedDialogService scoped{dialogs};
    QWidget converter;
    MediaPropertyConcern concern;
};

TEST_F(MediaPropertyConcernTest, ProbesTheFileAndShowsItCentredOverTheConverter) {
    show(QString::fromStdString(fixtures::videoWithAudio()));
    // window() gives the top-level window, the one that is shown, placed and hidden; the view
    // itself may be only a part of it.
    QWidget* window = concern.propertyWindow().window();
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(dialogs.alerts().empty());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    Ui::PropertyWindow& ui = concern.propertyWindow().ui();
    EXPECT_EQ(ui.videoCodec->text(), "h264");
    EXPECT_EQ(ui.resolution->text(), "320 * 240");
    EXPECT_EQ(ui.videoAspectRatio->text(), "4 : 3");
    EXPECT_EQ(ui.frameRate->text(), "25.00 fps");
    EXPECT_EQ(ui.audioCodec->text(), "aac");
    EXPECT_EQ(ui.channels->text(), "2");
    EXPECT_EQ(ui.sampleRate->text(), "44100 Hz");
    // The two pixels of tolerance leave room for halving odd sizes. Frame geometry is used on both
    // sides, so window borders count alike.
    EXPECT_NEAR(window->frameGeometry().center().x(), converter.frameGeometry().center().x(), 2);
    EXPECT_NEAR(window->frameGeometry().center().y(), converter.frameGeometry().center().y(), 2);
    QTest::mouseClick(ui.okBtn, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // Nothing selected: nothing happens.
    concern.ShowMediaProperty(QString(), &converter);
    // The wait lets the event loop run, so a window opened by a delayed answer would be seen by
    // the next check.
    QTest::qWait(50);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MediaPropertyConcernTest, APathTooLongForTheRecordIsRefusedNotCut) {
    // 4096 bytes: longer than the record's 1024-byte name, within what Linux allows.
    const QString path = "/" + QString(4095, 'p');
    // The refusal also counts as an answer: show() waits for the signal and would time out without
    // it.
    show(path);
    ASSERT_EQ(dialogs.alerts().size(), 1u);
    EXPECT_EQ(dialogs.alerts()[0].title, "Alert");
    EXPECT_TRUE(dialogs.alerts()[0].message.contains("too long"));
    EXPECT_FALSE(concern.propertyWindow().window()->isVisible());
    // The dashes show that nothing of the refused path reached the fields.
    EXPECT_EQ(concern.propertyWindow().ui().resolution->text(), "--");
}

TEST_F(MediaPropertyConcernTest, AFileThatIsNotMediaGivesTheAlertNotZeros) {
    // Text and an empty file are tried on the same concern object, so the second refusal also
    // shows that the first left it usable.
    for (const std::string& file : {fixtures::textFile(), fixtures::emptyFile()}) {
        show(QString::fromStdString(file));
        EXPECT_FALSE(concern.propertyWindow().window()->isVisible());
    }
    // One alert for each file, two in all. The resolution must still be "--", since zeros would
    // look like a real result.
    ASSERT_EQ(dialogs.alerts().size(), 2u);
    EXPECT_TRUE(dialogs.alerts()[0].message.contains("isn't valid video or audio file"));
    EXPECT_EQ(concern.propertyWindow().ui().resolution->text(), "--");
}

TEST(Screenshot, Properties) {
    // This test does not use the fixture class above, so it has to make the application itself
    // before the first widget.
    ensureApplication();
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(dialogs);
    QWidget converter;
    converter.setGeometry(100, 100, 1000, 700);
    MediaPropertyConcern concern;
    bool answered = false;
    QObject::connect(&concern, &MediaPropertyConcern::mediaPropertyAnswered,
                     [&] { answered = true; });
    concern.ShowMediaProperty(QString::fromStdString(fixtures::videoWithAudio()), &converter);
    // The picture may be taken only after the answer; before it the probe's texts are not yet in
    // the window.
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    const QImage picture = fixtures::screenshot(*concern.propertyWindow().window(), "properties");
    EXPECT_FALSE(picture.isNull());
}

} // namespace
