// The options dialog run by the hub's options concern: Cancel, Delete, Save and Save As with
// the name dialog.
#include "DialogDriving.h"
#include "Localization.h"
#include "NSOptionsWindow.h"
#include "OptionFields.h"
#include "OptionsConcern.h"
#include "OptionsFormWidget.h"
#include "OptionsTestSupport.h"
#include "ResourcePath.h"
#include "UserDefaultsKeys.h"
#include "ui_Options.h"
#include "ui_OptionsForm.h"
#include "ui_SaveAsProfileWindow.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

using namespace optionstest;
using namespace options;

namespace {

// For buttons of the dialogs themselves, which lie outside the form's tabs; unlike click, it
// raises no tab and does not check that the button is enabled.
void clickButton(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

TEST(OptionsDialog, CancelAfterRecomputedBitRatesLeavesTheRecordAsItWas) {
    TaskFixture fixture;
    auto task = fixture.makeTask();
    // A copy taken before the dialog runs, since the task's own record is what the dialog could
    // change.
    const ConversionOption before = *task->outputOption();
    OptionsConcern concern;
    QString recomputed;
    whenModalShows<NSOptionsWindow>([&](NSOptionsWindow* dialog) {
        OptionsFormWidget& form = dialog->form();
        const QString shown = form.field(kTagOriginalBitRate)->text();
        // Both the level and the custom width make the form compute the default bit rate again.
        // That computation fills in a record, so this is where a value could slip into the task
        // before OK is pressed.
        click(form, form.ui().m_checkAdvBitRate);
        type(form, kTagBitRateLevel, "6");
        click(form, form.ui().m_radioResize9);
        type(form, kTagCustomWidth, "640");
        recomputed = form.field(kTagOriginalBitRate)->text();
        EXPECT_NE(recomputed, shown);
        clickButton(dialog->ui().optionsCancelBtn);
    });
    concern.OptionsSettings(task.get(), nullptr);
    // Also proves that the callback ran; otherwise the comparison below would pass without any
    // edit.
    EXPECT_FALSE(recomputed.isEmpty());
    // Compares the raw bytes, so fields added to the record later are covered too.
    EXPECT_EQ(std::memcmp(task->outputOption(), &before, sizeof before), 0);
}

TEST(OptionsDialog, DeleteKeepsTheDialogAndChangesNothing) {
    TaskFixture fixture;
    auto task = fixture.makeTask();
    const ConversionOption before = *task->outputOption();
    const std::string files = folderSnapshot(ResourcePath::profileDir());
    OptionsConcern concern;
    int shown = 0;
    // Held in a named std::function so that it can hand itself to the next watcher. It captures
    // itself and the counter by reference, which works because both outlive the OptionsSettings
    // call.
    std::function<void(NSOptionsWindow*)> act = [&](NSOptionsWindow* dialog) {
        ++shown;
        if (shown == 1) {
            // Set up before the click, so the watcher is already waiting when the dialog comes up
            // again.
            whenModalShows<NSOptionsWindow>(act); // up again after Delete
            clickButton(dialog->ui().deleteBtn);
        } else {
            clickButton(dialog->ui().optionsCancelBtn);
        }
    };
    whenModalShows<NSOptionsWindow>(act);
    concern.OptionsSettings(task.get(), nullptr);
    // Once before Delete and once after it. A count of 1 would mean that Delete had closed the
    // dialog for good.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(std::memcmp(task->outputOption(), &before, sizeof before), 0);
    EXPECT_EQ(folderSnapshot(ResourcePath::profileDir()), files);
}

TEST(OptionsDialog, PickedColourIsShownAgainWhenReopened) {
    TaskFixture fixture;
    fixture.dialogs().scriptColorPanel(QColor(255, 0, 0));
    auto task = fixture.makeTask();
    OptionsConcern concern;
    whenModalShows<NSOptionsWindow>([&](NSOptionsWindow* dialog) {
        click(dialog->form(), dialog->form().ui().m_checkPad);
        click(dialog->form(), dialog->form().ui().m_btSelectColor);
        // Six digits: the form the picker writes, before anything has been saved.
        EXPECT_EQ(
            platform::UserDefaults::standard().optionText(platform::defaults_keys::kOptPadColor),
            "0xff0000");
        clickButton(dialog->ui().optionsOkBtn);
    });
    concern.OptionsSettings(task.get(), nullptr);
    EXPECT_EQ(task->outputOption()->nVideoPadColor, 0xff0000);
    whenModalShows<NSOptionsWindow>([&](NSOptionsWindow* dialog) {
        // Eight digits show that the form was loaded again from the task's record and is not just
        // showing what the picker left in the defaults.
        EXPECT_EQ(
            platform::UserDefaults::standard().optionText(platform::defaults_keys::kOptPadColor),
            "0x00ff0000");
        EXPECT_TRUE(dialog->form().ui().m_btSelectColor->styleSheet().contains("#ff0000"));
        clickButton(dialog->ui().optionsCancelBtn);
    });
    concern.OptionsSettings(task.get(), nullptr);
}

TEST(OptionsDialog, SaveWritesTheProfileButKeepsItsAudioTrack) {
    TaskFixture fixture;
    auto task = fixture.makeTask();
    // Differs from the 0:a:0 in the profile, so a track that leaked in either direction would be
    // noticed.
    std::strcpy(task->outputOption()->cAudioMap, "0:a:1"); // the task chose track 1
    OptionsConcern concern;
    whenModalShows<NSOptionsWindow>([&](NSOptionsWindow* dialog) {
        click(dialog->form(), dialog->form().ui().m_radioBitRateCustom);
        type(dialog->form(), kTagCustomBitRate, "777");
        clickButton(dialog->ui().saveBtn);
    });
    concern.OptionsSettings(task.get(), nullptr);
    const QString ini = ResourcePath::profileDir() + "/ini/mp4_h264.ini";
    EXPECT_EQ(iniValue(ini, "Standard", "nVideoCustomBitRate"), "777");
    // The track is a choice for this one input, so Save must leave the profile's value alone,
    // while the bit rate goes to both the profile and the task.
    EXPECT_EQ(iniValue(ini, "Standard", "cAudioMap"), "0:a:0");
    EXPECT_EQ(task->outputOption()->nVideoCustomBitRate, 777);
    EXPECT_STREQ(task->outputOption()->cAudioMap, "0:a:1");
}

// Save As with names the profile files cannot take, then one they can.
TEST(OptionsDialog, NameDialogRefusesBadNamesAndStaysOpen) {
    TaskFixture fixture;
    auto task = fixture.makeTask();
    std::strcpy(task->outputOption()->cAudioMap, "0:a:1");
    OptionsConcern concern;
    // Counts the custom profiles reported as saved; it must stay at 1 through all the refused
    // names.
    QSignalSpy saved(&concern, &OptionsConcern::customProfileSaved);

    // A first custom profile, so that an existing name can be tried.
    whenModalShows<NSOptionsWindow>(
        [&](NSOptionsWindow* dialog) { clickButton(dialog->ui().saveAsBtn); });
    // Both watchers are set up in advance. Each waits for its own window class, so this one stays
    // idle while the options dialog is in front and acts once Save As opens the name dialog.
    whenModalShows<SaveAsProfileWindow>([&](SaveAsProfileWindow* names) {
        // The name dialog starts with the name of the current quality.
        EXPECT_EQ(names->ui().m_editProfileName->text(), "Standard");
        // The outer spaces are there to be trimmed: the section looked up below is plain "My
        // Preset".
        names->ui().m_editProfileName->setText("  My Preset ");
        clickButton(names->ui().m_btOk);
    });
    concern.OptionsSettings(task.get(), nullptr);
    ASSERT_EQ(saved.count(), 1);
    const QString custom = ResourcePath::customProfileIniDir() + "/mp4_h264.ini";
    EXPECT_EQ(iniValue(custom, "My Preset", "cAudioMap"), "0:a:0");
    // The saved copy is marked as custom, and the task goes over to the new name but keeps its own
    // audio track.
    EXPECT_EQ(iniValue(custom, "My Preset", "bIsCustomPreset"), "1");
    EXPECT_STREQ(task->outputOption()->cAudioMap, "0:a:1");
    EXPECT_STREQ(task->outputOption()->QualityName, "My Preset");

    // Taken after the first custom profile was written, so any difference at the end comes from
    // the refused names.
    const std::string files = folderSnapshot(ResourcePath::profileDir());
    const struct {
        QString name;
        const char* message;
    } bad[] = {
        {"a]b", "ProfileNameBadCharacter"},   {"a=b", "ProfileNameBadCharacter"},
        {"one\ntwo", "ProfileNameLineBreak"}, {QString(256, 'n'), "ProfileNameTooLong"},
        {"MY PRESET", "ProfileNameExists"},
    };
    whenModalShows<NSOptionsWindow>(
        [&](NSOptionsWindow* dialog) { clickButton(dialog->ui().saveAsBtn); });
    whenModalShows<SaveAsProfileWindow>([&](SaveAsProfileWindow* names) {
        // All names are tried in the same open dialog, so each one also shows that the refusal
        // before it left the dialog usable.
        for (const auto& [name, message] : bad) {
            SCOPED_TRACE(name.left(20).toStdString());
            names->ui().m_editProfileName->setText(name);
            clickButton(names->ui().m_btOk);
            EXPECT_TRUE(names->isVisible());
            // Asks whether the label itself is shown within the dialog, not merely whether it
            // exists.
            EXPECT_TRUE(names->ui().m_lableWarning->isVisibleTo(names));
            EXPECT_EQ(names->ui().m_lableWarning->text(),
                      platform::localized(QString::fromUtf8(message)));
            // The text must differ from its key, which fails if a message has no translation.
            EXPECT_NE(names->ui().m_lableWarning->text(), QString::fromUtf8(message));
        }
        clickButton(names->ui().m_btCancel);
    });
    concern.OptionsSettings(task.get(), nullptr);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(folderSnapshot(ResourcePath::profileDir()), files);
}
