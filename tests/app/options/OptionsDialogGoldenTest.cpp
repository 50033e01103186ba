// The argument vector a task gets after the options dialog: each row edits the dialog with
// typed text and clicks, presses OK, and the vector is compared with its checked-in golden file
// (QK_UPDATE_GOLDEN=1 rewrites the files).
#include "DialogDriving.h"
#include "NSOptionsWindow.h"
#include "OptionFields.h"
#include "OptionsConcern.h"
#include "OptionsFormWidget.h"
#include "OptionsTestSupport.h"
#include "ui_Options.h"
#include "ui_OptionsForm.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace optionstest;
using namespace options;

namespace {

struct Row {
    // Serves as the trace text and as the golden file's base name, so it must be unique. Only the
    // pointer is kept: use a string literal, not text built in a loop.
    const char* name;
    std::function<void(OptionsFormWidget&, Ui::OptionsForm&)> edit;
};

// The lambdas only describe the edits; they run later, once a dialog exists. Each row gets a
// fixture of its own, so the order of the rows does not matter.
std::vector<Row> rows() {
    std::vector<Row> table = {
        {"unchanged", [](auto&, auto&) {}},
        {"frame_rate",
         [](auto& f, auto& ui) {
             // Chosen before typing, since type asserts that the field is enabled.
             click(f, ui.m_radioFrameRateCustom);
             type(f, kTagCustomFrameRate, "29.97");
         }},
        {"video_bitrate_custom",
         [](auto& f, auto& ui) {
             click(f, ui.m_radioBitRateCustom);
             type(f, kTagCustomBitRate, "900");
         }},
        {"video_bitrate_default", [](auto& f, auto&) { type(f, kTagOriginalBitRate, "750"); }},
        {"levels_advanced_on",
         [](auto& f, auto& ui) {
             click(f, ui.m_checkAdvBitRate);
             type(f, kTagBitRateLevel, "3");
             type(f, kTagBitRateLevel2, "1");
             type(f, kTagBitRateLevel3, "50");
         }},
        {"levels_advanced_off",
         [](auto& f, auto& ui) {
             // Levels typed and the switch turned off again: the levels are not saved, the
             // default bit rate computed while typing stays.
             click(f, ui.m_checkAdvBitRate);
             type(f, kTagBitRateLevel, "4");
             click(f, ui.m_checkAdvBitRate);
         }},
        {"high_quality_and_codec",
         [](auto& f, auto& ui) {
             click(f, ui.m_checkHighQuality);
             // The prefix includes the bracket, so an item that begins with MPEG-4 but continues
             // differently cannot match.
             choose(f, ui.m_cmbVideoCodec, "MPEG-4 (");
         }},
        {"disable_video", [](auto& f, auto& ui) { click(f, ui.m_checkDisableVideo); }},
        {"disable_audio", [](auto& f, auto& ui) { click(f, ui.m_checkDisableAudio); }},
        {"audio_codec", [](auto& f, auto& ui) { choose(f, ui.m_cmbAudioCodec, "MP3"); }},
        {"audio_channels", [](auto& f, auto& ui) { choose(f, ui.m_cmbAudioChannel, "1"); }},
        {"sample_rate",
         [](auto& f, auto& ui) {
             click(f, ui.m_radioSampleRateCustom);
             type(f, kTagSampleRate, "22050");
         }},
        {"audio_bitrate",
         [](auto& f, auto& ui) {
             click(f, ui.m_radioAudioBitRateCustom);
             // The record holds whole numbers here, so the fraction is cut off and 96 is saved.
             type(f, kTagAudioBitRate, "96.8");
         }},
        {"volume",
         [](auto& f, auto& ui) {
             click(f, ui.m_checkVolume);
             type(f, kTagVolume, "512");
         }},
        {"resize_custom",
         [](auto& f, auto& ui) {
             click(f, ui.m_radioResize9);
             type(f, kTagCustomWidth, "400");
             type(f, kTagCustomHeight, "300");
         }},
        {"crop",
         [](auto& f, auto& ui) {
             click(f, ui.m_checkCrop);
             // Each typed value is checked against the picture and the other margins. With the
             // 320x240 clip these leave 300 x 230, well above the limit at which a crop is
             // refused.
             type(f, kTagCropLeft, "10");
             type(f, kTagCropRight, "10");
             type(f, kTagCropTop, "4");
             type(f, kTagCropBottom, "6");
         }},
        {"pad_with_colour",
         [](auto& f, auto& ui) {
             click(f, ui.m_checkPad);
             type(f, kTagPadLeft, "8");
             type(f, kTagPadRight, "8");
             type(f, kTagPadTop, "0");
             type(f, kTagPadBottom, "2");
             click(f, ui.m_btSelectColor); // the scripted chooser answers pure red
         }},
    };
    // Every fixed size and every aspect choice.
    static const char* const resizeNames[] = {"resize_0", "resize_1", "resize_2",
                                              "resize_3", "resize_4", "resize_5",
                                              "resize_6", "resize_7", "resize_8"};
    // `option` is captured by value, because the lambda runs long after the loop has ended. The
    // same number picks the row name and the radio button, so both arrays must stay in the order 0
    // to 8.
    for (int option = 0; option <= 8; ++option) {
        table.push_back({resizeNames[option], [option](auto& f, auto& ui) {
                             QRadioButton* radios[] = {
                                 ui.m_radioResize0, ui.m_radioResize1, ui.m_radioResize2,
                                 ui.m_radioResize3, ui.m_radioResize4, ui.m_radioResize5,
                                 ui.m_radioResize6, ui.m_radioResize7, ui.m_radioResize8};
                             // If the wanted button were already checked, clicking it would toggle
                             // nothing. Going through the custom size makes the next click a real
                             // change.
                             click(f, ui.m_radioResize9); // leave the profile's own choice
                             click(f, radios[option]);
                         }});
    }
    static const char* const aspectNames[] = {"aspect_0", "aspect_1", "aspect_2", "aspect_3"};
    for (int aspect = 0; aspect <= 3; ++aspect) {
        table.push_back({aspectNames[aspect], [aspect](auto& f, auto& ui) {
                             QRadioButton* radios[] = {ui.m_radioAspect0, ui.m_radioAspect1,
                                                       ui.m_radioAspect2, ui.m_radioAspect3};
                             // Gives all aspect rows the same starting size, whatever the profile
                             // had chosen.
                             click(f, ui.m_radioResize6); // 640 x 480
                             click(f, radios[aspect]);
                         }});
    }
    return table;
}

// A file that cannot be opened reads as empty, so a missing golden file shows up as a mismatch
// with the vector.
std::string readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

} // namespace

TEST(OptionsDialogGolden, EditsReachTheArgumentVector) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        // A new temporary home and a new task for each row, so no edit carries over to the next.
        TaskFixture fixture;
        // Scripted for every row, though only the padding row opens the chooser.
        fixture.dialogs().scriptColorPanel(QColor(255, 0, 0));
        auto task = fixture.makeTask();
        OptionsConcern concern;
        bool edited = false;
        // Has to be set up before OptionsSettings, which does not return until the dialog is
        // closed. The callback runs from the dialog's own event loop.
        whenModalShows<NSOptionsWindow>([&](NSOptionsWindow* dialog) {
            row.edit(dialog->form(), dialog->form().ui());
            edited = true;
            QTest::mouseClick(dialog->ui().optionsOkBtn, Qt::LeftButton);
        });
        concern.OptionsSettings(task.get(), nullptr);
        // Without this, a dialog that never came up would leave the unedited vector to be
        // compared. A failure here ends the whole test, including the rows still to come.
        ASSERT_TRUE(edited);

        const std::string actual = fixture.argumentText(*task);
        const QString golden = QStringLiteral(QK_OPTIONS_GOLDEN_DIR "/") + row.name + ".txt";
        // Rewriting does not skip the comparison: `out` is closed at the end of this block, so the
        // check below reads back what was just written.
        if (qEnvironmentVariableIsSet("QK_UPDATE_GOLDEN")) {
            QFile out(golden);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(actual.c_str());
        }
        EXPECT_EQ(actual, readFile(golden)) << golden.toStdString();
    }
}
