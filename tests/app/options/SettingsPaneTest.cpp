// The settings pane over a task: loading, crop and pad text, quality and audio-track changes,
// OK into the task, Save As, the apply-to-all switch.
#include "DialogDriving.h"
#include "EncodingTask.h"
#include "Fixtures.h"
#include "IniFile.h"
#include "KNXSettingsViewController.h"
#include "OptionFields.h"
#include "OptionsFormWidget.h"
#include "OptionsTestSupport.h"
#include "OutputTexts.h"
#include "ResourcePath.h"
#include "UserDefaultsKeys.h"
#include "ui_KNXSettingsView.h"
#include "ui_OptionsForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

using namespace optionstest;
using namespace options;

namespace {

// Counts the pane's requests for a new preview and draws nothing, so a test can check that an edit
// reached the delegate.
class CountingPreview : public KNXCropPadPreviewDelegate {
public:
    void preview() override { ++count; }
    int count = 0;
};

// Members are built in the order written, so the task fixture is complete before the pane, a
// widget, is made, and it outlives the pane.
struct PaneFixture {
    // The delegate is set in the constructor's body, when all members exist; previews is declared
    // after the pane.
    PaneFixture() { pane.setDelegate(&previews); }
    TaskFixture fixture;
    KNXSettingsViewController pane;
    CountingPreview previews;
};

} // namespace

TEST(SettingsPane, CropAndPadTextForThePreview) {
    PaneFixture f;
    auto task = f.fixture.makeTask();
    f.pane.InitOptionsWnd(*task);
    // With neither switch on there is no filter text at all, which differs from an empty one.
    EXPECT_FALSE(f.pane.filtersPara());
    OptionsFormWidget& form = f.pane.form();
    click(form, form.ui().m_checkCrop);
    type(form, kTagCropLeft, "10");
    type(form, kTagCropRight, "10");
    type(form, kTagCropTop, "4");
    type(form, kTagCropBottom, "6");
    // The width loses left plus right, 10 + 10 = 20, and the height top plus bottom, 4 + 6 = 10.
    // The last two numbers are the left and top offsets.
    EXPECT_EQ(f.pane.filtersPara().value_or(""), "crop=in_w-20:in_h-10:10:4");
    click(form, form.ui().m_checkPad);
    type(form, kTagPadLeft, "8");
    type(form, kTagPadRight, "8");
    type(form, kTagPadTop, "0");
    type(form, kTagPadBottom, "0");
    // Crop comes first in the chain, so in_w and in_h of the pad part mean the cropped picture.
    // Pad adds 8 + 8 = 16 to the width and 0 to the height, and places the picture at 8:0.
    EXPECT_EQ(f.pane.filtersPara().value_or(""),
              "crop=in_w-20:in_h-10:10:4,pad=in_w+16:in_h+0:8:0:0x000000");
    EXPECT_GE(f.previews.count, 2); // the two switches at least
}

TEST(SettingsPane, CropOutsideThePictureIsRefusedAndTheLastValidTextKept) {
    PaneFixture f;
    auto task = f.fixture.makeTask(); // 320 x 240
    f.pane.InitOptionsWnd(*task);
    OptionsFormWidget& form = f.pane.form();
    click(form, form.ui().m_checkCrop);
    type(form, kTagCropLeft, "100");
    type(form, kTagCropRight, "219"); // leaves 1 pixel
    // The pane is never shown here, so isVisible() would be false whatever the label's state;
    // isVisibleTo tells whether it would show with the form.
    EXPECT_TRUE(form.ui().m_labelCropWarning->isVisibleTo(&form));
    // Typed digit by digit: "21" was the last value that fitted the picture.
    EXPECT_EQ(f.pane.filtersPara().value_or(""), "crop=in_w-121:in_h-0:100:0");
    // 100 + 218 = 318 leaves 2 of 320 pixels, the narrowest width this test sees accepted. The
    // warning goes and the text follows the typing again.
    type(form, kTagCropRight, "218");
    EXPECT_FALSE(form.ui().m_labelCropWarning->isVisibleTo(&form));
    EXPECT_EQ(f.pane.filtersPara().value_or(""), "crop=in_w-318:in_h-0:100:0");
    f.pane.OK();
    EXPECT_EQ(task->outputOption()->nVideoCropRight, 218);
}

// The task has its video disabled, so the pane opens on tab 1 and the three picture texts of the
// task become dashes after OK.
TEST(SettingsPane, AudioOnlyTaskOpensOnTheAudioTabAndShowsDashes) {
    PaneFixture f;
    auto task = f.fixture.makeTask("ini/mp3.ini", "Standard", fixtures::audioOnly(1.0));
    ASSERT_EQ(task->outputOption()->bDisableVideo, 1);
    f.pane.InitOptionsWnd(*task);
    EXPECT_EQ(f.pane.form().ui().m_tabs->currentIndex(), 1);
    EXPECT_FALSE(f.pane.ui().m_segmentHolder->isVisibleTo(&f.pane));
    f.pane.OK();
    EXPECT_EQ(task->sOutWidth(), "--");
    EXPECT_EQ(task->sOutHeight(), "--");
    EXPECT_EQ(task->sOutResolution(), "--");
    const ConversionOption& o = *task->outputOption();
    // For such a task the video bit-rate text carries the audio rate: the custom rate in kbps if
    // one is set, otherwise "Original".
    const QString expected = o.bAudioCustomBitRate
                                 ? QStringLiteral("%1 kbps").arg(o.nAudioCustomBitRate)
                                 : QStringLiteral("Original");
    EXPECT_EQ(task->sOutVideoBitrate(), expected);
    // Audio alone: duration x audio rate x 1.1 / 8.
    const double audio =
        o.bAudioCustomBitRate ? o.nAudioCustomBitRate * 1000.0 : double(o.nSourceAudioBitRate);
    // The custom rate is in kbps and is multiplied by 1000; the source rate is used as it is. One
    // second at 128 kbps would give 1 x 128000 x 1.1 x 0.125 = 17600.
    EXPECT_EQ(task->sOutSize(),
              outputtexts::sizeEstimateText(task->dbDuration() * audio * 1.1 * 0.125));
}

TEST(SettingsPane, AudioTrackChoice) {
    PaneFixture f;
    auto task = f.fixture.makeTask();
    task->setArrayAudioTracks({"Track 1", "Track 2", "No Audio"});
    task->setAudioTrackName("Track 1");
    f.pane.InitOptionsWnd(*task);
    // The index counts the entries of the track list from 0, so 1 becomes the map "0:a:1".
    f.pane.changeAudioTrack(1);
    EXPECT_STREQ(f.pane.workingOption().cAudioMap, "0:a:1");
    EXPECT_FALSE(f.pane.form().ui().m_checkDisableAudio->isChecked());
    // The last entry stands for no sound: choosing it ticks the disable box instead of naming a
    // stream.
    f.pane.changeAudioTrack(2);
    EXPECT_TRUE(f.pane.form().ui().m_checkDisableAudio->isChecked());
    // The pop-up is moved as well as the handler called, so the shown track and the working record
    // agree when OK runs. Coming back from "No Audio" must also clear the disable flag, as checked
    // below.
    f.pane.ui().m_audioTrackPopup->setCurrentIndex(1);
    f.pane.changeAudioTrack(1);
    f.pane.OK();
    EXPECT_STREQ(task->outputOption()->cAudioMap, "0:a:1");
    EXPECT_EQ(task->outputOption()->bDisableAudio, 0);
    EXPECT_EQ(task->audioTrackName(), "Track 2");
}

TEST(SettingsPane, AnotherQualityAndBackAgain) {
    PaneFixture f;
    auto task = f.fixture.makeTask(); // Standard
    OptionsFormWidget& form = f.pane.form();
    f.pane.InitOptionsWnd(*task);
    const QString ownAudioRate = form.field(kTagAudioBitRate)->text();
    f.pane.qualityPopupClicked("Low");
    EXPECT_NE(form.field(kTagAudioBitRate)->text(), ownAudioRate);
    const char* lowPara = f.pane.workingOption().Para;
    // Switching changes the pane's working record only; the task's own record still holds the old
    // quality until OK.
    EXPECT_NE(std::strcmp(lowPara, task->outputOption()->Para), 0);
    f.pane.qualityPopupClicked("Standard"); // the task's own record, not reloaded
    EXPECT_EQ(form.field(kTagAudioBitRate)->text(), ownAudioRate);

    // OK after a switch: the quality, output name and unedited fields of the new quality.
    f.pane.qualityPopupClicked("Low");
    f.pane.ui().m_qualityPopup->setCurrentText("Low");
    ConversionOption low{};
    // A separate load straight from the profile gives the values to compare with, independent of
    // the pane.
    LoadConversionOption("Low", &low, task->iniFileName().toUtf8().constData());
    f.pane.OK();
    EXPECT_EQ(task->quality(), "Low");
    EXPECT_STREQ(task->outputOption()->Para, low.Para);
    // The source width describes the clip, not the quality, so it must survive the change to
    // another quality's record.
    EXPECT_EQ(task->outputOption()->nSourceWidth, 320);
}

TEST(SettingsPane, SaveAsKeepsTheProfileAudioTrackAndLeavesTheTask) {
    PaneFixture f;
    auto task = f.fixture.makeTask();
    task->setArrayAudioTracks({"Track 1", "Track 2", "No Audio"});
    f.pane.InitOptionsWnd(*task);
    f.pane.changeAudioTrack(1);
    // Taken after the track change, so the comparison below covers what Save As does to the task.
    const ConversionOption before = *task->outputOption();
    ASSERT_TRUE(f.pane.saveAsProfile("Pane preset"));
    const auto file =
        ini::IniFile::load((ResourcePath::customProfileIniDir() + "/mp4_h264.ini").toStdString());
    ASSERT_TRUE(file);
    // The pane works with "0:a:1", but the saved profile gets "0:a:0": the track choice belongs to
    // this clip and must not go into a profile used for others.
    EXPECT_EQ(std::string(file->value("Pane preset", "cAudioMap").value_or("")), "0:a:0");
    EXPECT_EQ(std::memcmp(task->outputOption(), &before, sizeof before), 0);
    // Profile names are compared without regard to case, so "PANE PRESET" counts as taken.
    EXPECT_TRUE(f.pane.existsProfileWithName("PANE PRESET"));
    EXPECT_FALSE(f.pane.existsProfileWithName("Other"));
}

TEST(SettingsPane, ApplyToAllIsRemembered) {
    PaneFixture f;
    auto task = f.fixture.makeTask();
    f.pane.InitOptionsWnd(*task);
    EXPECT_FALSE(f.pane.applyToAllChecked());
    // The click goes near the top left corner, not to the centre: in a stretched check box the
    // centre can lie beyond the label, where a click does nothing.
    QTest::mouseClick(f.pane.ui().m_applyToAllCheck, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(f.pane.applyToAllChecked());
    f.pane.OK();
    EXPECT_TRUE(platform::UserDefaults::standard().applySettingsToAllFiles());
    // This pane never gets a task, so its ticked box can only come from the remembered setting.
    KNXSettingsViewController later;
    EXPECT_TRUE(later.applyToAllChecked());
}
