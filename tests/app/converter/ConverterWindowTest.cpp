// The converter window under X, driven as a user would: files dropped from a file manager, a
// format clicked in the picker and another chosen in one row's profile pop-up, Convert, the
// outputs read back by the prober; a second launch handing over a file; the window picture.
#include "ConverterWindow.h"
#include "ConvertTaskListModel.h"
#include "ConverterTestSupport.h"
#include "EncodingTask.h"
#include "Fixtures.h"
#include "MainController.h"
#include "RunControl.h"
#include "Screenshot.h"
#include "SingleInstance.h"
#include "TaskIntake.h"
#include "tasklist/TaskRowLayout.h"
#include "tasklist/TaskRowRoles.h"
#include "ui_ConverterWindow.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace convertertest;

namespace {

void showWindow(StartedHub& started) {
    started.hub->showVideoConvertWindow(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(started.hub->window().widget()));
}

// Clicks format `row` of picker category `category`; false when the picker shows none.
bool clickFormat(ConvertController& hub, int category, int row) {
    QPushButton* button = hub.formatPicker().categoryButton(category);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    auto* list = hub.formatPicker().view()->findChild<QAbstractItemView*>("formatCollectionView");
    if (!list || list->model()->rowCount() <= row)
        return false;
    const QRect item = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    return true;
}

// Clicks the item titled `title` of the menu that is open (a sub-menu opens on its item).
bool clickMenuItem(const QString& title) {
    QMenu* menu = nullptr;
    QAction* item = nullptr;
    waitUntil(
        [&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return false;
            for (QAction* action : menu->actions()) {
                if (action->text() == title)
                    item = action;
            }
            return item != nullptr;
        },
        5000);
    if (!item)
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return true;
}

} // namespace

TEST(ConverterWindow, DroppedFilesConvertIntoTheVideosFolder) {
    StartedHub started;
    showWindow(started);
    Ui::ConverterWindow& ui = started.hub->window().ui();
    // First launch: the folder is shown, the list is empty and Convert has nothing to do.
    // The folder is shown whole or cut in the middle: its start and its own name stay in view.
    const QString folder = started.hub->destinationFolder();
    EXPECT_EQ(ui.destinationField->toolTip(), folder);
    const QString shown = ui.destinationField->text();
    const qsizetype cut = shown.indexOf(QChar(0x2026));
    if (cut < 0) {
        EXPECT_EQ(shown, folder);
    } else {
        EXPECT_TRUE(folder.startsWith(shown.left(cut))) << shown.toStdString();
        EXPECT_TRUE(folder.endsWith(shown.mid(cut + 1))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("/Quillomar Kinetta"))) << shown.toStdString();
    }
    // The picker is no taller than its categories and one row of formats.
    QWidget* picker = started.hub->formatPicker().view();
    auto* formats = picker->findChild<QAbstractItemView*>("formatCollectionView");
    ASSERT_NE(formats, nullptr);
    EXPECT_LE(ui.formatHost->height() - formats->geometry().bottom(), 12);
    EXPECT_EQ(ui.listStack->currentWidget(), ui.dropArea);
    EXPECT_FALSE(ui.convertButton->isEnabled());

    const QStringList files = {q(fixtures::videoWithAudio(1.0)), q(fixtures::videoOnly(1.0)),
                               q(fixtures::videoWithAudio(2.0))};
    ASSERT_TRUE(dropFiles(*ui.dropArea, files));
    ConvertTaskListModel& list = started.hub->taskList();
    ASSERT_TRUE(waitUntil([&] { return list.rowCount() == 3; }));
    EXPECT_EQ(ui.listStack->currentWidget(), ui.taskList);
    EXPECT_TRUE(ui.convertButton->isEnabled());

    // "MP4 HEVC" in the video formats: every task takes it.
    ASSERT_TRUE(clickFormat(*started.hub, 2, 1));
    ASSERT_EQ(started.hub->formatPicker().profile().profileName(), "MP4 HEVC");
    ASSERT_STREQ(started.hub->formatPicker().option().TargetType, "mp4");
    for (const auto& task : list.tasks())
        EXPECT_EQ(task->profile(), "MP4 HEVC");

    // The first row's profile pop-up: "MKV" for that task only (the question answered "NO").
    QAbstractItemView* rows = ui.taskList;
    const QRect firstRow = rows->visualRect(list.index(0));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      tasklist::TaskRowLayout(firstRow).profilePopup.center());
    ASSERT_TRUE(clickMenuItem("Video Formats"));
    started.dialogs.scriptAlert(1);
    ASSERT_TRUE(clickMenuItem("MKV"));
    ASSERT_TRUE(waitUntil([&] { return list.taskAt(0)->profile() == "MKV"; }));
    EXPECT_EQ(list.taskAt(1)->profile(), "MP4 HEVC");

    bool ended = false;
    QObject::connect(&started.hub->runControl(), &RunControl::runFinished,
                     [&ended](bool) { ended = true; });
    QTest::mouseClick(ui.convertButton, Qt::LeftButton);
    EXPECT_FALSE(ui.addButton->isEnabled()); // no list changes during the run
    ASSERT_TRUE(waitUntil([&] { return ended; }, 120000));
    for (int row = 0; row < 3; ++row) {
        const auto task = list.taskAt(row);
        EXPECT_EQ(task->outcome(), TaskOutcome::Completed) << row;
        EXPECT_EQ(QFileInfo(task->outputName()).absolutePath(), started.hub->destinationFolder());
    }
    // The outputs were written before the names moved on; each base got its own file, in the
    // container and with the video codec of its task's format.
    struct Expected {
        QString extension;
        std::string codec;
        QStringList names;
    };
    const Expected outputs[] = {{"mp4", "hevc", {"video-audio-2.000.mp4", "video-only-1.000.mp4"}},
                                {"mkv", "h264", {"video-audio-1.000.mkv"}}};
    for (const Expected& expected : outputs) {
        const QStringList written =
            QDir(folder).entryList({"*." + expected.extension}, QDir::Files, QDir::Name);
        EXPECT_EQ(written, expected.names) << written.join(",").toStdString();
        for (const QString& name : written) {
            const std::string path = (folder + "/" + name).toStdString();
            EXPECT_GT(fixtures::probeDuration(path), 0.5) << path;
            EXPECT_EQ(fixtures::probeValue(path, "v:0", "stream=codec_name"), expected.codec)
                << path;
        }
    }
    ASSERT_EQ(started.opener.requests().size(), 1);
    EXPECT_EQ(started.opener.requests()[0].toLocalFile(), folder);
    EXPECT_TRUE(ui.addButton->isEnabled());
}

TEST(ConverterWindow, ChosenAudioTrackIsTheOneConverted) {
    StartedHub started;
    showWindow(started);
    const std::string source = videoWithLanguages({"eng", "fre", "ger", "ita", "spa"});
    ASSERT_TRUE(dropFiles(*started.hub->window().ui().taskList, {q(source)}) ||
                dropFiles(*started.hub->window().ui().dropArea, {q(source)}));
    ConvertTaskListModel& list = started.hub->taskList();
    ASSERT_TRUE(waitUntil([&] { return list.rowCount() == 1; }));
    const auto task = list.taskAt(0);
    ASSERT_EQ(task->arrayAudioTracks().size(), 6); // five tracks and "No Audio"
    started.hub->changeCurrentItemAudioTrack(0, 4);
    EXPECT_EQ(list.data(list.index(0), tasklist::AudioTrackRole).toString(),
              task->arrayAudioTracks().at(4));
    ASSERT_TRUE(started.convertAndWait());
    ASSERT_EQ(task->outcome(), TaskOutcome::Completed);
    const std::string output = task->outputName().toStdString();
    const std::string written = QFileInfo::exists(task->outputName())
                                    ? output
                                    : (started.hub->destinationFolder() + "/languages-eng-fre-ger-"
                                                                          "ita-spa.mp4")
                                          .toStdString();
    EXPECT_EQ(fixtures::probeValue(written, "a:0", "stream_tags=language"), "spa");
    EXPECT_EQ(fixtures::probeValue(written, "a:1", "stream=codec_name"), "");
}

TEST(ConverterWindow, SecondLaunchHandsOverItsFileAndIsRefusedDuringARun) {
    StartedHub started;
    showWindow(started);
    SingleInstance instance;
    ASSERT_TRUE(instance.listen());
    QObject::connect(&instance, &SingleInstance::filesReceived, started.hub.get(),
                     [&started](const QStringList& files) { started.hub->openFile(files); });
    const QString file = q(fixtures::videoWithAudio(8.0));

    auto launch = [](const QStringList& arguments) {
        QProcess second;
        second.start(QStringLiteral(QK_APP_BINARY), arguments);
        EXPECT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    };
    EXPECT_EQ(launch({QUrl::fromLocalFile(file).toString()}), 0);
    ConvertTaskListModel& list = started.hub->taskList();
    ASSERT_TRUE(waitUntil([&] { return list.rowCount() == 1; }));
    EXPECT_EQ(list.taskAt(0)->fullName(), file);

    started.hub->StartConvert();
    ASSERT_TRUE(started.hub->isRunning());
    const size_t alertsBefore = started.dialogs.alerts().size();
    EXPECT_EQ(launch({file}), 0);
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(started.dialogs.alerts().size(), alertsBefore + 1);
    started.dialogs.scriptAlert(0);
    started.hub->StopConvert();
    ASSERT_TRUE(waitUntil([&] { return !started.hub->isRunning(); }));
}

TEST(Screenshot, Converter) {
    StartedHub started;
    showWindow(started);
    started.hub->window().widget()->resize(1040, 640);
    started.addAndWait({q(fixtures::videoWithAudio(2.0)), q(fixtures::videoOnly(1.0)),
                        q(fixtures::videoWithAudio(1.0))});
    ConvertTaskListModel& list = started.hub->taskList();
    ASSERT_EQ(list.rowCount(), 3);
    // The second row as it looks during a run, 42% done; the first one finished.
    list.taskAt(0)->setOutcome(TaskOutcome::Completed);
    list.taskAt(1)->setIsRunning(true);
    list.taskAt(1)->setProgression(42);
    list.selectOnly(2);
    waitUntil([] { return false; }, 100);
    const QImage picture = fixtures::screenshot(*started.hub->window().widget(), "converter");
    EXPECT_GT(picture.width(), 800);
    list.taskAt(1)->setIsRunning(false);
}

TEST(ConverterWindow, ClosingDuringARunAsksThenStopsAndCloses) {
    StartedHub started;
    showWindow(started);
    started.addAndWait({q(fixtures::videoWithAudio(8.0))});
    ConvertTaskListModel& list = started.hub->taskList();
    ASSERT_EQ(list.rowCount(), 1);
    const auto task = list.taskAt(0);
    started.hub->StartConvert();
    const QString output = task->outputName();
    ASSERT_TRUE(waitUntil([&] { return task->progression() > 0; }));
    QWidget* window = started.hub->window().widget();

    started.dialogs.scriptAlert(1); // "cancel": the run goes on, the window stays
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(started.hub->isRunning());

    started.dialogs.scriptAlert(0); // "ok": stop, then close
    window->close();
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    EXPECT_FALSE(started.hub->isRunning());
    EXPECT_EQ(task->outcome(), TaskOutcome::Stopped);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_GT(fixtures::probeDuration(output.toStdString()), 0.0);
}
