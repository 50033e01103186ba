// The picker over broken or missing wizard files and settings.
#include "KNXFormatViewController.h"
#include "PickerTestSupport.h"
#include "SettingsKeys.h"

#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace keys = platform::settings_keys;

namespace {

// Checks what the picker does when its wizard files or settings are missing, incomplete or
// unreadable. A test damages the files in its PickerHome first and builds the picker afterwards,
// because the constructor already reads them, shows a category and writes the settings. The
// outcome is then read from the format list, the current category, the profile, the recorded
// alerts and the settings file.
struct GroupsFileCase {
    const char* name;
    const char* content; // nullptr: the file is removed
};

// googletest finds this overload by the argument's namespace and uses it in failure output;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const GroupsFileCase& c, std::ostream* out) {
    *out << c.name;
}

class BrokenGroupsFile : public testing::TestWithParam<GroupsFileCase> {};

TEST_P(BrokenGroupsFile, AlertsAndLeavesThePickerEmpty) {
    PickerHome home;
    if (GetParam().content)
        home.writeText("wizard.ini", GetParam().content);
    else
        home.remove("wizard.ini");
    // No category is selected in this test: building the picker and setting the delegate is enough
    // to bring up the single alert.
    RecordingDelegate delegate;
    KNXFormatViewController picker;
    picker.setDelegate(&delegate);

    // Stops the test here if there is no alert, since element 0 is read next.
    ASSERT_EQ(home.dialogs.alerts().size(), 1u);
    const platform::AlertRequest& alert = home.dialogs.alerts()[0];
    EXPECT_EQ(alert.title, QStringLiteral("Alert"));
    EXPECT_EQ(alert.message, QStringLiteral("Group number of profile read error."));
    EXPECT_EQ(alert.buttons, (QStringList{"OK", "Cancel"}));
    EXPECT_EQ(picker.formats().count(), 0);
    EXPECT_TRUE(picker.profile().iniFile().isEmpty());
    EXPECT_TRUE(picker.categoryButton(1)->text().isEmpty());
    EXPECT_TRUE(delegate.calls.empty());
}

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Picker, BrokenGroupsFile,
    testing::Values(GroupsFileCase{"Missing", nullptr},
                    GroupsFileCase{"NoGroupNum", "[Groups]\nGroup1=Devices\nImage1=a.png\n"},
                    GroupsFileCase{"NotANumber", "[Groups]\nGroupNum=many\nGroup1=Devices\n"},
                    GroupsFileCase{"Garbled", "\x01\x02garbage]]][\n==\n\xff\xfe"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Picker, GroupFileWithoutButtonNumListsNothing) {
    PickerHome home;
    // Button sections without the count: nothing is listed, not an arbitrary number of them.
    home.writeText("wizard3.ini", "[Group]\nGroupName=hd\n\n[Button1]\nName=HD\n"
                                  "Image=format_hd_mp4.png\nCommand=ini/hd_mp4_1080.ini\n");
    KNXFormatViewController picker;
    picker.selectFormatCategory(2);
    // The choice from category 2 is the yardstick: category 3 becomes current but offers nothing
    // to choose, so the profile has to stay as it was.
    const QString before = picker.profile().iniFile();
    picker.selectFormatCategory(3);
    EXPECT_EQ(picker.currentCategory(), 3);
    EXPECT_EQ(picker.formats().count(), 0);
    EXPECT_EQ(picker.profile().iniFile(), before);
}

TEST(Picker, MissingGroupFileFallsBackToCategoryOne) {
    PickerHome home;
    home.remove("wizard4.ini");
    KNXFormatViewController picker;
    picker.selectFormatCategory(4);
    EXPECT_EQ(picker.currentCategory(), 1);
    EXPECT_EQ(picker.profile().profileName(), QStringLiteral("Phone"));
    // The category actually shown is remembered, 1 and not the requested 4.
    EXPECT_EQ(home.setting(keys::kCategoryIndex), QStringLiteral("1"));
    EXPECT_NE(picker.categoryButton(1)->styleSheet(), picker.categoryButton(4)->styleSheet());
}

TEST(Picker, MissingFirstGroupFileLeavesTheListEmpty) {
    PickerHome home;
    // With the first group gone too, the fallback from category 3 has no file of its own. It must
    // end at category 1 with an empty list and not fall back again.
    home.remove("wizard1.ini");
    home.remove("wizard3.ini");
    KNXFormatViewController picker; // a fresh start shows category 1
    EXPECT_EQ(picker.formats().count(), 0);
    picker.selectFormatCategory(3);
    EXPECT_EQ(picker.currentCategory(), 1);
    EXPECT_EQ(picker.formats().count(), 0);
}

TEST(Picker, ButtonWithMissingKeysGivesEmptyValues) {
    PickerHome home;
    // ButtonNum decides the number of rows, not the sections present. Button1 becomes row 0, and
    // the absent Button2 still becomes row 1, with empty values.
    home.writeText("wizard4.ini", "[Group]\nButtonNum=2\n\n[Button1]\nName=Only a name\n");
    KNXFormatViewController picker;
    picker.selectFormatCategory(4);
    ASSERT_EQ(picker.formats().count(), 2);
    EXPECT_EQ(picker.formats().format(0).formatName, QStringLiteral("Only a name"));
    EXPECT_TRUE(picker.formats().format(1).formatName.isEmpty());
    EXPECT_TRUE(picker.formats().format(1).formatImage.isNull());
    // Its profile file does not exist: no qualities, an empty quality.
    EXPECT_TRUE(picker.arrayQualities().isEmpty());
    EXPECT_TRUE(picker.profile().quality().isEmpty());
}

TEST(Picker, UnreadableSettingsAreKeptAndNothingIsRemembered) {
    PickerHome home;
    const QByteArray garbled = "not a property list \x01\x02";
    {
        // The inner scope closes the file, so the bytes are on disk before the picker reads them.
        QFile file(home.settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbled);
    }
    KNXFormatViewController picker;
    EXPECT_EQ(picker.currentCategory(), 1);
    // Choosing still works in memory although nothing can be stored.
    picker.selectFormatCategory(2);
    EXPECT_EQ(picker.profile().profileName(), QStringLiteral("MP4 H.264"));
    QFile file(home.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Byte for byte the same: the picker must not replace settings it could not read with fresh
    // ones.
    EXPECT_EQ(file.readAll(), garbled);
}

TEST(Picker, FirstStartCreatesTheSettingsFile) {
    PickerHome home;
    // Makes sure that the values read below come from this picker and not from an earlier file.
    ASSERT_FALSE(QFile::exists(home.settingsFile()));
    KNXFormatViewController picker;
    EXPECT_EQ(home.setting(keys::kCategoryIndex), QStringLiteral("1"));
    // The profile is stored relative to the profile folder, with the leading slash kept.
    EXPECT_EQ(home.setting(keys::kDefaultProfile), QStringLiteral("/ini/phone.ini"));
}

} // namespace
