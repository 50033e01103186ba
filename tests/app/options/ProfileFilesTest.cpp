// The wizard files as a menu, the profile pop-up over them, and writing custom profiles.
#include "CustomProfileWriter.h"
#include "KNXCommonMethods.h"
#include "OptionsTestSupport.h"
#include "ProfilePopupButton.h"
#include "ResourcePath.h"
#include "SettingsPlist.h"
#include "WizardMenu.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>

using namespace optionstest;
using options::ProfileMenuEntry;

namespace {

// A failed open ends this helper only, because ASSERT_TRUE merely returns from the function it
// stands in; the calling test runs on with the failure recorded. Truncate makes a second write to
// the same path replace the whole text, so keys of the earlier version are gone. The file is
// closed when the QFile leaves scope, so the bytes are on disk before the caller reads them.
void writeFile(const QString& path, const char* text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text);
}

// Gives the menu's entries in order, with a separator as "-", so one comparison checks texts,
// order and count together.
QStringList titles(const QMenu& menu) {
    QStringList result;
    for (const QAction* action : menu.actions())
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// Loads one quality section of a profile below the profile folder. It uses EXPECT_TRUE because
// ASSERT_TRUE cannot stand in a function that returns a value, so a failed load still hands back a
// record. The icon is set by hand, and TwoSavesFromOneProfile finds the same name again as the
// button's Image.
ConversionOption recordFrom(const QString& profileFile, const char* quality) {
    ConversionOption record{};
    const QString path = ResourcePath::profileDir() + "/" + profileFile;
    EXPECT_TRUE(LoadConversionOption(quality, &record, path.toUtf8().constData()));
    std::strcpy(record.ProfileIcon, "format_mp4.png");
    return record;
}

} // namespace

// Two groups are declared but one is expected, since the second group's file has no ButtonNum.
// Group N is described by wizardN.ini in the same folder.
TEST(WizardMenu, GroupsButtonsAndSubMenus) {
    fixtures::TempHome home;
    const QString folder = QString::fromStdString(home.path()) + "/profile";
    QDir().mkpath(folder);
    writeFile(folder + "/wizard.ini", "[Groups]\nGroupNum=2\nGroup1=Phones\nImage1=g1.png\n"
                                      "Group2=Empty\nImage2=g2.png\n");
    // Button1 is a plain command, while Button2 has Menu=3 and so becomes a sub-menu. Its entries
    // share one numbering with the separator: the separator takes number 2, so Huge is Menu3 with
    // Command3. Button2 also spells its key "name" in lower case.
    writeFile(folder + "/wizard1.ini",
              "[Group]\nButtonNum=2\n[Button1]\nName=Small\nImage=s.png\nCommand=ini/s.ini\n"
              "[Button2]\nname=Sizes\nImage=z.png\nMenu=3\nMenu1=Large\nCommand1=ini/l.ini\n"
              "Menu2=separator\nMenu3=Huge\nCommand3=ini/h.ini\n");
    writeFile(folder + "/wizard2.ini", "[Group]\nGroupName=empty\n"); // no ButtonNum: left out
    const auto groups = options::readWizardMenu(folder);
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 1u);
    const ProfileMenuEntry& phones = groups->front();
    EXPECT_EQ(phones.title, "Phones");
    ASSERT_EQ(phones.children.size(), 2u);
    EXPECT_EQ(phones.children[0].object.m_nsstrCommand, folder + "/ini/s.ini");
    const ProfileMenuEntry& sizes = phones.children[1];
    EXPECT_EQ(sizes.kind, ProfileMenuEntry::Kind::SubMenu);
    ASSERT_EQ(sizes.children.size(), 3u);
    EXPECT_EQ(sizes.children[0].object.m_nsstrName, "Large");
    // Menu1 has no image of its own, so Large shows z.png, the image of the button it hangs under.
    EXPECT_EQ(sizes.children[0].image, "z.png");
    EXPECT_EQ(sizes.children[1].kind, ProfileMenuEntry::Kind::Separator);
    EXPECT_EQ(sizes.children[2].object.m_nsstrCommand, folder + "/ini/h.ini");

    // The same path is rewritten without GroupNum. The result must now test false, not be an empty
    // list, and a kept reading of the first text would fail here.
    writeFile(folder + "/wizard.ini", "[Groups]\nGroup1=Phones\n");
    EXPECT_FALSE(options::readWizardMenu(folder));
}

TEST(ProfilePopup, ShippedGroupsItemZeroAndChoosing) {
    TaskFixture fixture;
    ProfilePopupButton popup;
    popup.initPopupMenu();
    const QStringList shown = titles(*popup.popupMenu());
    // Item 0 from Launchdef.ini (no settings file yet), then the seven shipped groups.
    ASSERT_EQ(shown.size(), 8);
    EXPECT_EQ(shown[0], "MP4 H.264");
    EXPECT_EQ(shown[1], "Devices");
    EXPECT_EQ(popup.currentProfile().m_nsstrCommand,
              ResourcePath::profileDir() + "/ini/mp4_h264.ini");

    // Choosing remembers the choice in the settings file; a fresh pop-up shows it as item 0.
    ASSERT_TRUE(platform::SettingsPlist::writeEmpty(KNXCommonMethods::applicationConfigureFile()));
    // The spy is attached after the menu was built, so its count of 1 comes from the trigger below
    // alone.
    QSignalSpy chosen(&popup, &ProfilePopupButton::profileChosen);
    // Index 1 is the first group, because index 0 is the current profile.
    QMenu* devices = popup.popupMenu()->actions()[1]->menu();
    ASSERT_NE(devices, nullptr);
    QAction* tablet = devices->actions()[2];
    EXPECT_EQ(tablet->text(), "Tablet");
    tablet->trigger();
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(popup.text(), "Tablet");
    const auto settings =
        platform::SettingsPlist::read(KNXCommonMethods::applicationConfigureFile());
    ASSERT_TRUE(settings);
    // The settings file holds the path relative to the profile folder, with a leading slash,
    // whereas currentProfile() gives the full path. The last check of this test makes sure that
    // the stored form leads back to an existing file.
    EXPECT_EQ(settings->defaultProfile().value_or(""), "/ini/tablet.ini");
    ProfilePopupButton again;
    again.initPopupMenu();
    EXPECT_EQ(titles(*again.popupMenu()).front(), "Tablet");
    EXPECT_TRUE(QFile::exists(again.currentProfile().m_nsstrCommand));
}

// Without GroupNum the menu gets no entries at all, not even item 0, and the user is told exactly
// once.
TEST(ProfilePopup, MissingGroupNumIsToldAndLeavesThePopupEmpty) {
    TaskFixture fixture;
    writeFile(ResourcePath::profileWizardPath(), "[Groups]\nGroup1=Devices\n");
    ProfilePopupButton popup;
    popup.initPopupMenu();
    EXPECT_TRUE(popup.popupMenu()->actions().isEmpty());
    ASSERT_EQ(fixture.dialogs().alerts().size(), 1u);
    EXPECT_EQ(fixture.dialogs().alerts()[0].message, "Group number of profile read error.");
}

// The items follow the profile's quality sections. Count 3 with High at 0 and Low at 2 pins the
// order of the two ends; the middle text is not checked.
TEST(QualityPopup, SectionsOfTheProfile) {
    TaskFixture fixture;
    QualityPopupButton qualities;
    qualities.initOutputQualities(ResourcePath::profileDir() + "/ini/mp4_h264.ini");
    ASSERT_EQ(qualities.count(), 3);
    EXPECT_EQ(qualities.itemText(0), "High");
    EXPECT_EQ(qualities.itemText(2), "Low");
}

TEST(CustomProfileWriter, TwoSavesFromOneProfile) {
    TaskFixture fixture;
    // The record is loaded afresh in each pass, so the two saves differ in the quality name alone
    // and compete for the same file name.
    for (const char* name : {"Clip A", "Clip B"}) {
        ConversionOption record = recordFrom("ini/mp4_h264.ini", "Standard");
        std::strcpy(record.QualityName, name);
        ASSERT_TRUE(options::CustomProfileWriter().saveAsProfile(record).ok);
    }
    const QString custom = ResourcePath::customProfileIniDir();
    EXPECT_TRUE(QFile::exists(custom + "/mp4_h264.ini"));
    // The name mp4_h264.ini is taken by the first save, so the second gets a 1 after the base
    // name: mp4_h264 + 1 gives mp4_h2641.ini.
    EXPECT_TRUE(QFile::exists(custom + "/mp4_h2641.ini"));
    // The section in the new file is named after QualityName, not after the quality the record was
    // loaded from.
    EXPECT_EQ(iniValue(custom + "/mp4_h2641.ini", "Clip B", "cVideoCodec"), "libx264");
    const QString favourites = ResourcePath::customProfileWizardPath();
    EXPECT_EQ(iniValue(favourites, "Group", "ButtonNum"), "2");
    EXPECT_EQ(iniValue(favourites, "Group", "GroupName"), "favorite");
    EXPECT_EQ(iniValue(favourites, "Button2", "Name"), "Clip B");
    // The command is stored relative to the profile folder, in the same form as the shipped wizard
    // files use.
    EXPECT_EQ(iniValue(favourites, "Button2", "Command"), "custom/mp4_h2641.ini");
    EXPECT_EQ(iniValue(favourites, "Button1", "Image"), "format_mp4.png");
    const QString wizard = ResourcePath::profileWizardPath();
    EXPECT_EQ(iniValue(wizard, "Groups", "GroupNum"), "8"); // raised once
    // The favourites take number 0, which puts them ahead of the other groups without renumbering
    // those.
    EXPECT_EQ(iniValue(wizard, "Groups", "Group0"), "Favorite");
    EXPECT_EQ(iniValue(wizard, "Groups", "Image0"), "Favorite_16.png");

    ProfilePopupButton popup;
    popup.initPopupMenu();
    // value(1) gives a null pointer when the menu is too short, so the next line reports a failure
    // where an index operator would stop the program.
    QAction* favourite = popup.popupMenu()->actions().value(1);
    ASSERT_NE(favourite, nullptr);
    EXPECT_EQ(favourite->text(), "Favorite");
    // The parentheses are needed: the comma inside the braces would otherwise split the macro's
    // arguments.
    EXPECT_EQ(titles(*favourite->menu()), (QStringList{"Clip A", "Clip B"}));
}

TEST(ProfilePopup, SavedProfileIsListedAfterAnEarlierReading) {
    TaskFixture fixture;
    // Files dated a minute back, as on any start after the first: their readings are kept.
    const QString folder = ResourcePath::profileDir();
    for (const QString& name : QDir(folder).entryList({"wizard*.ini"}, QDir::Files)) {
        QFile file(folder + "/" + name);
        // setFileTime needs an open file, and ReadWrite opens it without emptying it; WriteOnly
        // alone would truncate the wizard files.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                     QFileDevice::FileModificationTime));
    }
    ProfilePopupButton popup;
    popup.initPopupMenu();
    // This first reading is what the test depends on: Devices stands at 1 now and must have moved
    // to 2 after the save.
    ASSERT_EQ(titles(*popup.popupMenu()).value(1), "Devices");

    ConversionOption record = recordFrom("ini/mp4_h264.ini", "Standard");
    std::strcpy(record.QualityName, "Clip A");
    ASSERT_TRUE(options::CustomProfileWriter().saveAsProfile(record).ok);
    // The same pop-up is filled a second time, so this must replace the old entries and not add to
    // them.
    popup.initPopupMenu();
    ProfilePopupButton other; // a pop-up built after the save shows the same
    other.initPopupMenu();
    for (const ProfilePopupButton* shown : {&popup, &other}) {
        QAction* favourite = shown->popupMenu()->actions().value(1);
        ASSERT_NE(favourite, nullptr);
        EXPECT_EQ(favourite->text(), "Favorite");
        EXPECT_EQ(titles(*favourite->menu()), QStringList{"Clip A"});
        EXPECT_EQ(titles(*shown->popupMenu()).value(2), "Devices");
    }
}

TEST(CustomProfileWriter, FailuresNameTheFileAndLeaveTheWizardFiles) {
    TaskFixture fixture;
    const QString wizard = ResourcePath::profileWizardPath();
    // The snapshot is taken before the obstacle is put in place and compared after it is removed,
    // so a difference can only come from the failed save.
    const std::string wizardBefore = folderSnapshot(ResourcePath::profileDir());

    // The custom folder cannot be made: a file stands in its place.
    writeFile(ResourcePath::customProfileIniDir(), "not a folder");
    ConversionOption record = recordFrom("ini/mp4_h264.ini", "Standard");
    std::strcpy(record.QualityName, "Mine");
    const ConversionOption before = record;
    options::ProfileWriteResult result = options::CustomProfileWriter().saveAsProfile(record);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.file, ResourcePath::customProfileIniDir());
    EXPECT_FALSE(result.reason.isEmpty());
    // A failed save must leave the caller's record unchanged byte for byte; the same record goes
    // into the second attempt below.
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    // Removing the obstacle also clears the way for the next save, which has to get past this step
    // to fail at the favourites' file.
    QFile::remove(ResourcePath::customProfileIniDir());
    EXPECT_EQ(folderSnapshot(ResourcePath::profileDir()), wizardBefore);

    // The favourites' file cannot be written: the profile file stands, no group is added.
    QDir().mkpath(ResourcePath::customProfileWizardPath());
    result = options::CustomProfileWriter().saveAsProfile(record);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.file, ResourcePath::customProfileWizardPath());
    // The count stays at the shipped 7. Raising it before the favourites' file is written would
    // announce a group that has no file.
    EXPECT_EQ(iniValue(wizard, "Groups", "GroupNum"), "7");
    EXPECT_EQ(iniValue(wizard, "Groups", "Group0"), "<absent>");

    // Two saves have failed by now, yet the alert count is 1: saveAsProfile only returns the
    // failure, and telling the user is this separate call.
    options::CustomProfileWriter::reportFailure(result);
    ASSERT_EQ(fixture.dialogs().alerts().size(), 1u);
    EXPECT_TRUE(fixture.dialogs().alerts()[0].message.contains("wizard0.ini"));
}
