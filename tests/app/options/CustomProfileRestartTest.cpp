// Custom profiles through a restart, on a real display: two Save As from the options dialog,
// then a second process over the same home lists both and converts a clip with one of them.
#include "DialogDriving.h"
#include "Fixtures.h"
#include "KNXCommonMethods.h"
#include "KNXSettingsViewController.h"
#include "NSOptionsWindow.h"
#include "OptionFields.h"
#include "OptionsConcern.h"
#include "OptionsFormWidget.h"
#include "OptionsTestSupport.h"
#include "ProfilePopupButton.h"
#include "ResourcePath.h"
#include "SettingsPlist.h"
#include "ui_KNXSettingsView.h"
#include "ui_Options.h"
#include "ui_OptionsForm.h"
#include "ui_SaveAsProfileWindow.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

using namespace optionstest;
using namespace options;

namespace {

// Save As from the dialog with a codec and a custom size, under `name`.
void saveAs(OptionsConcern& concern, EncodingTask& task, const QString& codec, const QString& width,
            const QString& height, const QString& name) {
    // Both handlers are set up before OptionsSettings, because that call runs the dialogs modally.
    // The first fills in the options and clicks Save As, which brings up the name window that the
    // second one answers.
    whenModalShows<NSOptionsWindow>([&](NSOptionsWindow* dialog) {
        OptionsFormWidget& form = dialog->form();
        choose(form, form.ui().m_cmbVideoCodec, codec);
        click(form, form.ui().m_radioResize9);
        type(form, kTagCustomWidth, width);
        type(form, kTagCustomHeight, height);
        QTest::mouseClick(dialog->ui().saveAsBtn, Qt::LeftButton);
    });
    whenModalShows<SaveAsProfileWindow>([&](SaveAsProfileWindow* names) {
        // Selects the text already in the field so that typing replaces it instead of adding to
        // it.
        names->ui().m_editProfileName->selectAll();
        QTest::keyClicks(names->ui().m_editProfileName, name);
        QTest::mouseClick(names->ui().m_btOk, Qt::LeftButton);
    });
    // The handlers refer to this function's arguments, so they have to run before it returns.
    concern.OptionsSettings(&task, nullptr);
}

// Builds a new popup on each call, so the titles reflect the profiles saved by then. Without a
// Favorite group the list is empty.
QStringList favouriteTitles() {
    ProfilePopupButton popup;
    popup.initPopupMenu();
    QStringList titles;
    for (QAction* group : popup.popupMenu()->actions()) {
        // Entries without a submenu return null from menu(), so that is tested before the submenu
        // is walked.
        if (group->menu() && group->text() == "Favorite") {
            for (QAction* item : group->menu()->actions())
                titles << item->text();
        }
    }
    return titles;
}

// Runs the restarted half and returns its "key=value" lines.
std::multimap<std::string, std::string> restartedHalf(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {QK_RESTART_HALF};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string output;
    // A failing exit code is reported with the program's output, and the lines it did print are
    // still parsed.
    EXPECT_EQ(fixtures::runProgram(argv, &output), 0) << output;
    // Keys can repeat, as favourite does with one line per profile, so a plain map would lose all
    // but one.
    std::multimap<std::string, std::string> values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first equals sign, so itemZero=Clip A gives itemZero and Clip A, and a
        // value may itself contain one. Lines without the sign are ignored.
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            values.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return values;
}

} // namespace

TEST(CustomProfileRestart, SavedProfilesAreListedAfterARestartAndConvert) {
    TaskFixture fixture;
    ASSERT_TRUE(platform::SettingsPlist::writeEmpty(KNXCommonMethods::applicationConfigureFile()));
    auto task = fixture.makeTask();
    OptionsConcern concern;

    saveAs(concern, *task, "MPEG-4 (", "200", "150", "Clip A");
    const QString custom = ResourcePath::customProfileIniDir();
    const QString favourites = ResourcePath::customProfileWizardPath();
    EXPECT_TRUE(QFile::exists(custom + "/mp4_h264.ini"));
    EXPECT_EQ(iniValue(favourites, "Button1", "Name"), "Clip A");
    EXPECT_EQ(favouriteTitles(), QStringList{"Clip A"});
    EXPECT_EQ(iniValue(ResourcePath::profileWizardPath(), "Groups", "GroupNum"), "8");

    auto second = fixture.makeTask();
    saveAs(concern, *second, "H.264", "160", "120", "Clip B");
    // The plain name mp4_h264.ini went to the first save, so the second file has a 1 appended.
    EXPECT_TRUE(QFile::exists(custom + "/mp4_h2641.ini"));
    EXPECT_EQ(iniValue(favourites, "Group", "ButtonNum"), "2");
    // Still 8, as after the first save: the second favourite joins the existing group, where
    // ButtonNum rises to 2, instead of adding another.
    EXPECT_EQ(iniValue(ResourcePath::profileWizardPath(), "Groups", "GroupNum"), "8");
    EXPECT_EQ(favouriteTitles(), (QStringList{"Clip A", "Clip B"}));

    // The pane's apply-to-all switch, to be found again after the restart.
    {
        KNXSettingsViewController pane;
        pane.InitOptionsWnd(*task);
        pane.ui().m_applyToAllCheck->setChecked(true);
        pane.OK();
    }

    const std::string output = fixture.homePath() + "/converted";
    std::filesystem::create_directories(output);
    auto converted = restartedHalf({"convert", "Clip A", fixtures::videoWithAudio(1.0), output});
    // Without an output line, find would return the end iterator, which must not be dereferenced.
    ASSERT_EQ(converted.count("output"), 1u);
    EXPECT_EQ(converted.find("status")->second, "Completed");
    const std::string file = converted.find("output")->second;
    // The codec and the 200 by 150 size are those entered for Clip A. Clip B has H.264 at 160 by
    // 120, so picking the wrong profile would show here.
    EXPECT_EQ(fixtures::probeValue(file, "v:0", "stream=codec_name"), "mpeg4");
    EXPECT_EQ(fixtures::probeValue(file, "v:0", "stream=width"), "200");
    EXPECT_EQ(fixtures::probeValue(file, "v:0", "stream=height"), "150");

    // Another start: both favourites listed, the chosen profile and the switch remembered.
    auto listed = restartedHalf({"list"});
    std::vector<std::string> names;
    // Entries with equal keys keep their insertion order, so names follows the order in which the
    // program printed them.
    for (auto [it, end] = listed.equal_range("favourite"); it != end; ++it)
        names.push_back(it->second);
    EXPECT_EQ(names, (std::vector<std::string>{"Clip A", "Clip B"}));
    // Clip A was used for the conversion, while Clip B was saved last, so this is the chosen
    // profile and not simply the newest.
    EXPECT_EQ(listed.find("itemZero")->second, "Clip A");
    EXPECT_EQ(listed.find("applyToAll")->second, "1");
}
