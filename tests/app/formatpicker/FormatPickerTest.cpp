// The picker over the installed profile folder: view types, categories, the choice and what
// it remembers.
#include "ButtonTitle.h"
#include "FormatViewLayout.h"
#include "KNXFormatViewController.h"
#include "PickerTestSupport.h"
#include "SettingsKeys.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>

namespace keys = platform::settings_keys;

namespace {

// Runs the picker over a complete profile folder and checks each stage of a choice: the category
// picks a group file, its formats fill the list, the chosen format gives the profile, its
// qualities and the option, and the result goes to the delegate and the settings. Tests enter this
// chain by a method call, a button click or the list's current index. Remembered values are read
// when a picker is built, so tests of them write the settings first or build a second picker.
// PickerHome is declared before the picker and so outlives it.
QStringList shownNames(const KNXFormatViewController& picker) {
    QStringList names;
    for (int row = 0; row < picker.formats().count(); ++row)
        names << picker.formats().format(row).formatName;
    return names;
}

// What one view type must lead to: whether buttons 3 to 5 show, where button 1 stands in pixels,
// and which shipped files wizard2.ini and wizard5.ini must equal afterwards.
struct ViewTypeCase {
    int type;
    bool buttons3To5;
    int button1X;
    const char* group2Source;
    const char* group5Source; // nullptr: removed
};

// This suite passes no name generator, so its tests are only numbered and this text tells which
// view type failed.
void PrintTo(const ViewTypeCase& c, std::ostream* out) {
    *out << "view type " << c.type;
}

class ViewTypes : public testing::TestWithParam<ViewTypeCase> {};

TEST_P(ViewTypes, LayOutButtonsAndPutTheGroupFilesInPlace) {
    const ViewTypeCase& c = GetParam();
    PickerHome home;
    KNXFormatViewController picker;
    // Start from the other kind so every type has to change the files.
    picker.setFormatViewType(c.buttons3To5 ? 1 : 0);
    picker.setFormatViewType(c.type);

    // Asks isHidden and not isVisible: the picker is never shown here, and a child of an unshown
    // window is not visible whatever its own setting.
    for (int tag = 3; tag <= 5; ++tag)
        EXPECT_EQ(!picker.categoryButton(tag)->isHidden(), c.buttons3To5) << tag;
    const QRect button1 = picker.categoryButton(1)->geometry();
    const QRect button2 = picker.categoryButton(2)->geometry();
    EXPECT_EQ(button1.x(), c.button1X);
    // Button 2 keeps a fixed distance to button 1: for type 2 that is 43 + 163 = 206, for type 1
    // it is 409 + 163 = 572.
    EXPECT_EQ(button2.x(), c.button1X + 163);
    EXPECT_EQ(button2.y(), button1.y());
    // Drawn from the bottom, the strip ends up at the top of the picker.
    EXPECT_LT(button1.y(), 20);
    EXPECT_GE(button1.y(), 0);

    // The group file is compared as text with its source, so any difference in content fails, not
    // only a different list of names.
    EXPECT_EQ(home.readText("wizard2.ini"), home.readText(c.group2Source));
    if (c.group5Source)
        EXPECT_EQ(home.readText("wizard5.ini"), home.readText(c.group5Source));
    else
        EXPECT_FALSE(QFile::exists(home.profileDir() + "/wizard5.ini"));

    // The list must come from the file just put in place and not from an earlier reading of
    // wizard2.ini. The expected names are taken from the source file directly.
    picker.selectFormatCategory(2);
    EXPECT_EQ(shownNames(picker), buttonNamesIn(home.readText(c.group2Source)));
}

// Types 0 and 2 use the same group files and differ only in the position of the buttons; types 1
// and 3 expect the same throughout.
INSTANTIATE_TEST_SUITE_P(
    Picker, ViewTypes,
    testing::Values(ViewTypeCase{0, true, 165, "wizard-videoFormat.ini", "wizard-audioFormat.ini"},
                    ViewTypeCase{1, false, 409, "wizard-audioFormat.ini", nullptr},
                    ViewTypeCase{2, true, 43, "wizard-videoFormat.ini", "wizard-audioFormat.ini"},
                    ViewTypeCase{3, false, 409, "wizard-audioFormat.ini", nullptr}));

TEST(Picker, UnknownViewTypeChangesNothing) {
    PickerHome home;
    KNXFormatViewController picker;
    // Type 1 is the starting point because its position, hidden buttons and missing wizard5.ini
    // all differ from types 0 and 2, so switching to either of those would show.
    picker.setFormatViewType(1);
    // 4 and -1 lie just outside the known range of 0 to 3, one on each side.
    picker.setFormatViewType(4);
    picker.setFormatViewType(-1);
    EXPECT_EQ(picker.categoryButton(1)->x(), 409);
    EXPECT_TRUE(picker.categoryButton(3)->isHidden());
    EXPECT_FALSE(QFile::exists(home.profileDir() + "/wizard5.ini"));
}

TEST(Picker, HidingTheShownGroupFallsBackToCategoryOne) {
    PickerHome home;
    KNXFormatViewController picker;
    picker.setFormatViewType(0);
    // Category 5 exists only while buttons 3 to 5 are shown. Type 1 hides its button and removes
    // its file, so the selection cannot stay there.
    picker.selectFormatCategory(5);
    ASSERT_EQ(picker.profile().profileName(), QStringLiteral("MP3"));
    picker.setFormatViewType(1);
    EXPECT_EQ(picker.currentCategory(), 1);
    EXPECT_EQ(picker.profile().profileName(), QStringLiteral("Phone"));
    // Group 2 on its own follows its new file.
    picker.selectFormatCategory(2);
    EXPECT_EQ(picker.profile().profileName(), QStringLiteral("MP3"));
    picker.setFormatViewType(0);
    // Category 2 stays selected while its file changes from audio to video. The picker has to list
    // and choose again by itself, as no click follows the switch.
    EXPECT_EQ(picker.currentCategory(), 2);
    EXPECT_EQ(picker.profile().profileName(), QStringLiteral("MP4 H.264"));
}

// The command is written as in the group file, relative to the profile folder; the picker is
// expected to turn it into a full path.
struct CategoryCase {
    int category;
    const char* file;
    const char* firstName;
    const char* firstCommand;
};

void PrintTo(const CategoryCase& c, std::ostream* out) {
    *out << "category " << c.category;
}

class Categories : public testing::TestWithParam<CategoryCase> {};

TEST_P(Categories, ClickListsTheGroupsFormatsAndChoosesTheFirst) {
    const CategoryCase& c = GetParam();
    PickerHome home;
    KNXFormatViewController picker;
    RecordingDelegate delegate;
    picker.setDelegate(&delegate);
    // click() sends the button's signal without a shown window. For category 1 the button is
    // already the current one on a fresh start, and the click must still count as a choice.
    picker.categoryButton(c.category)->click();

    EXPECT_EQ(picker.currentCategory(), c.category);
    EXPECT_EQ(shownNames(picker), buttonNamesIn(home.readText(c.file)));
    // Format 0 is read next, so an empty list has to end the test here.
    ASSERT_GT(picker.formats().count(), 0);
    const KNXFormat& first = picker.formats().format(0);
    EXPECT_EQ(first.formatName, QString(c.firstName));
    EXPECT_EQ(first.formatCommand, home.profileDir() + "/" + c.firstCommand);
    EXPECT_FALSE(first.formatImage.isNull());
    EXPECT_EQ(picker.currentFormatIndex(), 0);
    EXPECT_EQ(picker.profile().iniFile(), first.formatCommand);
    // Selecting the category also chooses its first format, yet the delegate hears of the two
    // together once.
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(home.setting(keys::kCategoryIndex), QString::number(c.category));
    EXPECT_EQ(home.setting(keys::kFormatIndex), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    Picker, Categories,
    testing::Values(CategoryCase{1, "wizard1.ini", "Phone", "ini/phone.ini"},
                    CategoryCase{2, "wizard2.ini", "MP4 H.264", "ini/mp4_h264.ini"},
                    CategoryCase{3, "wizard3.ini", "HD MP4 1080p", "ini/hd_mp4_1080.ini"},
                    CategoryCase{4, "wizard4.ini", "Web HD 1080p", "ini/web_1080.ini"},
                    CategoryCase{5, "wizard5.ini", "MP3", "ini/mp3.ini"}));

TEST(Picker, CategoryButtonsCarryTheTranslatedGroupNamesUpToGroupFive) {
    PickerHome home;
    KNXFormatViewController picker;
    const char* titles[] = {"Devices", "Video Formats", "HD Video", "Web Video", "Audio Formats"};
    // Tags start at 1 and the array at 0, so tag 5 reads titles[4].
    for (int tag = 1; tag <= 5; ++tag)
        EXPECT_EQ(picker.categoryButton(tag)->text(), QString(titles[tag - 1])) << tag;
    // Groups 6 and 7 exist in the file but get neither a title nor a place.
    for (int tag = 6; tag <= 7; ++tag) {
        EXPECT_TRUE(picker.categoryButton(tag)->text().isEmpty());
        EXPECT_TRUE(picker.categoryButton(tag)->isHidden());
    }
}

// The quality that was stored before a format is chosen, and the one the picker must end up with.
struct QualityCase {
    const char* name;
    const char* storedQuality; // nullptr: none stored
    const char* expectedQuality;
};

void PrintTo(const QualityCase& c, std::ostream* out) {
    *out << c.name;
}

class FormatChoice : public testing::TestWithParam<QualityCase> {};

TEST_P(FormatChoice, GivesProfileQualitiesOptionAndRemembersThem) {
    const QualityCase& c = GetParam();
    PickerHome home;
    KNXFormatViewController picker;
    RecordingDelegate delegate;
    picker.setDelegate(&delegate);
    picker.selectFormatCategory(5);
    // Stored only after the category was selected, because that selection already chooses a format
    // and writes a quality of its own. The case's value has to be the last one written before the
    // choice below.
    if (c.storedQuality)
        home.setSetting(keys::kLastSelectedQuality, c.storedQuality);
    // Drops the report of the category selection, so that the single call expected below belongs
    // to the format.
    delegate.calls.clear();

    // Choose the fourth audio format as a click does.
    const int row = 3;
    // A copy, so the expected values do not depend on what the list holds after the choice.
    const KNXFormat chosen = picker.formats().format(row);
    auto* list = picker.view()->findChild<QAbstractItemView*>("formatCollectionView");
    ASSERT_NE(list, nullptr);
    // Moves the current index directly, since without a shown window there is no place to click.
    list->setCurrentIndex(list->model()->index(row, 0));

    // The order counts: the first section is the one taken when the stored quality is not offered.
    // "Low" is found and kept, while "Ultra" is not and gives "High".
    const QStringList sections{"High", "Standard", "Low"};
    EXPECT_EQ(picker.profile().iniFile(), chosen.formatCommand);
    EXPECT_EQ(picker.profile().profileName(), chosen.formatName);
    EXPECT_EQ(picker.profile().strProfileIcon(), chosen.formatImageStr);
    EXPECT_FALSE(picker.profile().profileIcon().isNull());
    EXPECT_EQ(picker.arrayQualities(), sections);
    EXPECT_EQ(picker.profile().qualityArray(), sections);
    EXPECT_EQ(picker.profile().quality(), QString(c.expectedQuality));

    const ConversionOption& option = picker.option();
    // The option holds C strings, so the texts are compared as UTF-8 bytes. The temporary byte
    // array lives to the end of this statement, which is long enough for the comparison.
    EXPECT_STREQ(option.ProfileIniPath, chosen.formatCommand.toUtf8().constData());
    EXPECT_STREQ(option.QualityName, c.expectedQuality);
    EXPECT_STREQ(option.ProfileIcon, chosen.formatImageStr.toUtf8().constData());
    EXPECT_GT(std::strlen(option.TargetType), 0u);

    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].qualities, sections);
    EXPECT_EQ(delegate.calls[0].image, chosen.formatImage);

    // Cuts off the profile folder but not the slash after it, so ini/mp3.ini inside the folder
    // would become "/ini/mp3.ini". The settings hold this short form.
    const QString relative = chosen.formatCommand.mid(home.profileDir().size());
    EXPECT_TRUE(relative.startsWith("/ini/")) << relative.toStdString();
    EXPECT_EQ(home.setting(keys::kCategoryIndex), QStringLiteral("5"));
    EXPECT_EQ(home.setting(keys::kFormatIndex), QString::number(row));
    EXPECT_EQ(home.setting(keys::kDefaultProfile), relative);
    EXPECT_EQ(home.setting(keys::kDefaultProfileString), chosen.formatName);
    EXPECT_EQ(home.setting(keys::kDefaultIcon), chosen.formatImageStr);
    // The quality in use is written back, so a stored "Ultra" is replaced by "High".
    EXPECT_EQ(home.setting(keys::kLastSelectedQuality), QString(c.expectedQuality));
}

INSTANTIATE_TEST_SUITE_P(Picker, FormatChoice,
                         testing::Values(QualityCase{"NoneStored", nullptr, "High"},
                                         QualityCase{"StoredAndOffered", "Low", "Low"},
                                         QualityCase{"StoredButNotOffered", "Ultra", "High"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Picker, QualityUpdateReloadsTheOptionAndRemembersIt) {
    PickerHome home;
    KNXFormatViewController picker;
    picker.selectFormatCategory(2);
    // The starting quality must differ from the one set next, or the update would prove nothing.
    ASSERT_STREQ(picker.option().QualityName, "High");
    picker.updateAndSaveQuality("Standard");
    EXPECT_EQ(picker.profile().quality(), QStringLiteral("Standard"));
    EXPECT_STREQ(picker.option().QualityName, "Standard");
    // The option is loaded anew for the other quality, and the icon must be in it again
    // afterwards.
    EXPECT_STREQ(picker.option().ProfileIcon, "format_mp4.png");
    EXPECT_EQ(home.setting(keys::kLastSelectedQuality), QStringLiteral("Standard"));
    // The next profile keeps the quality when it has it.
    picker.selectFormatCategory(5);
    // "Standard" is not the first quality offered, so it can only come from the remembered value.
    EXPECT_EQ(picker.profile().quality(), QStringLiteral("Standard"));
}

TEST(Picker, RestartRestoresTheLastChoice) {
    PickerHome home;
    {
        // The first picker is gone before the second is built, so only the settings carry the
        // choice over.
        KNXFormatViewController first;
        first.selectFormatCategory(4);
        auto* list = first.view()->findChild<QAbstractItemView*>("formatCollectionView");
        list->setCurrentIndex(list->model()->index(2, 0));
        first.updateAndSaveQuality("Low");
    }
    KNXFormatViewController again;
    EXPECT_EQ(again.currentCategory(), 4);
    EXPECT_EQ(again.currentFormatIndex(), 2);
    // Compared with the second picker's own list: the restored index and the loaded profile have
    // to belong together.
    EXPECT_EQ(again.profile().iniFile(), again.formats().format(2).formatCommand);
    EXPECT_EQ(again.profile().quality(), QStringLiteral("Low"));
    EXPECT_STREQ(again.option().QualityName, "Low");
    EXPECT_NE(again.categoryButton(4)->styleSheet(), again.categoryButton(1)->styleSheet());
}

// The two indexes as text, the way they lie in the settings, and the category and format the
// picker must start with.
struct RememberedCase {
    const char* name;
    const char* categoryIndex; // nullptr: not stored
    const char* formatIndex;
    int expectedCategory;
    int expectedFormat;
};

void PrintTo(const RememberedCase& c, std::ostream* out) {
    *out << c.name;
}

class Remembered : public testing::TestWithParam<RememberedCase> {};

TEST_P(Remembered, OddValuesStartFromAShownFormat) {
    const RememberedCase& c = GetParam();
    PickerHome home;
    if (c.categoryIndex)
        home.setSetting(keys::kCategoryIndex, c.categoryIndex);
    if (c.formatIndex)
        home.setSetting(keys::kFormatIndex, c.formatIndex);
    KNXFormatViewController picker;
    EXPECT_EQ(picker.currentCategory(), c.expectedCategory);
    EXPECT_EQ(picker.currentFormatIndex(), c.expectedFormat);
    EXPECT_EQ(picker.profile().iniFile(), picker.formats().format(c.expectedFormat).formatCommand);
    // The values used are written back: a stored "9" without a group file reads "1" once the
    // picker is built.
    EXPECT_EQ(home.setting(keys::kCategoryIndex), QString::number(c.expectedCategory));
}

// A missing or unusable part is treated differently depending on which it is. Without a format
// index, or with a bad category, both are dropped: "9" and "2" start at 1 and 0. A format index
// past the end resets only itself: "3" and "40" start at 3 and 0.
INSTANTIATE_TEST_SUITE_P(Picker, Remembered,
                         testing::Values(RememberedCase{"FreshStart", nullptr, nullptr, 1, 0},
                                         RememberedCase{"OnlyCategory", "3", nullptr, 1, 0},
                                         RememberedCase{"NotANumber", "two", "1", 1, 0},
                                         RememberedCase{"CategoryWithoutFile", "9", "2", 1, 0},
                                         RememberedCase{"FormatBeyondTheGroup", "3", "40", 3, 0},
                                         RememberedCase{"Valid", "5", "7", 5, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Picker, FavouritesAppearOnlyFromGroupNumEight) {
    PickerHome home;
    {
        KNXFormatViewController picker;
        EXPECT_TRUE(picker.categoryButton(0)->isHidden());
    }
    // The group is added between two pickers, because the second one reads the groups file when it
    // is built.
    home.addFavouriteGroup();
    KNXFormatViewController picker;
    EXPECT_FALSE(picker.categoryButton(0)->isHidden());
    EXPECT_EQ(picker.categoryButton(0)->text(), QStringLiteral("Favorite"));
    picker.categoryButton(0)->click();
    EXPECT_EQ(picker.currentCategory(), 0);
    EXPECT_EQ(picker.profile().profileName(), QStringLiteral("My phone"));
    EXPECT_EQ(picker.profile().iniFile(), home.profileDir() + "/custom/My phone.ini");
    // A profile from the custom folder is stored relative to the profile folder too, with the
    // space in its name unchanged.
    EXPECT_EQ(home.setting(keys::kDefaultProfile), QStringLiteral("/custom/My phone.ini"));
    // A white title marks the selected button and a black one the others. The click on button 1
    // below must therefore change both titles.
    EXPECT_EQ(buttonTitleColour(picker.categoryButton(0)), QColor(Qt::white));
    picker.categoryButton(1)->click();
    EXPECT_EQ(buttonTitleColour(picker.categoryButton(0)), QColor(Qt::black));
    EXPECT_EQ(buttonTitleColour(picker.categoryButton(1)), QColor(Qt::white));
    // Where the merge window leaves little room, the favourites show their icon only.
    picker.setFormatViewType(2);
    EXPECT_TRUE(picker.categoryButton(0)->text().isEmpty());
    // The name is not lost when the text goes: it moves to the tool tip.
    EXPECT_EQ(picker.categoryButton(0)->toolTip(), QStringLiteral("Favorite"));
    EXPECT_GE(picker.categoryButton(0)->x(), 0);
    // Button 1 stands at x = 43 in view type 2, which leaves 0 to 42 for this button.
    // QRect::right() is the last column inside the rectangle, so it must be strictly smaller.
    EXPECT_LT(picker.categoryButton(0)->geometry().right(), picker.categoryButton(1)->x());
}

TEST(Picker, FormatButtonsCarryAccessibleTexts) {
    PickerHome home;
    // The help text depends on the category: group 1 speaks of a device, group 2 of an output
    // format.
    struct {
        int category;
        QString help;
    } cases[] = {
        {1, "Choose Phone as a device to view the converted video"},
        {2, "Click this button to choose MP4 H.264 as an output format"},
    };
    for (const auto& c : cases) {
        // A fresh picker per case: without a screen reader the view's accessible items are
        // not refreshed when the list changes.
        KNXFormatViewController picker;
        picker.selectFormatCategory(c.category);
        picker.view()->show();
        auto* list = picker.view()->findChild<QAbstractItemView*>("formatCollectionView");
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
        ASSERT_NE(view, nullptr);
        QAccessibleInterface* item = nullptr;
        // The view can have accessible children other than list items, so this stops at the first
        // child with that role, which stands for format 0.
        for (int i = 0; i < view->childCount() && !item; ++i)
            if (view->child(i)->role() == QAccessible::ListItem)
                item = view->child(i);
        ASSERT_NE(item, nullptr);
        const QString name = picker.formats().format(0).formatName;
        EXPECT_EQ(item->text(QAccessible::Name), name + " button");
        EXPECT_EQ(item->text(QAccessible::Description), c.help);
    }
}

} // namespace

TEST(Picker, GroupFileSavedWhileShownIsListedOnTheNextClick) {
    PickerHome home;
    // Files dated a minute back, as on any start after the first: their readings are kept.
    for (const QString& name : QDir(home.profileDir()).entryList({"wizard*.ini"}, QDir::Files)) {
        QFile file(home.profileDir() + "/" + name);
        // ReadWrite leaves the content in place, where WriteOnly would empty the file. The file
        // has to be open for setFileTime to work.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                     QFileDevice::FileModificationTime));
    }
    KNXFormatViewController picker;
    picker.selectFormatCategory(3);
    const QStringList shipped = shownNames(picker);
    // The file written below lists one format, so more than one is needed here to tell the old
    // list from the new.
    ASSERT_GT(shipped.size(), 1);
    KNXFormatViewController other; // a second picker, as the merge window has, shows the same
    other.selectFormatCategory(3);
    EXPECT_EQ(shownNames(other), shipped);

    // The new file gets the current time, about a minute later than the date set above, while its
    // path stays the same.
    home.writeText("wizard3.ini", "[Group]\nButtonNum=1\n[Button1]\nName=Only HD\n"
                                  "Image=format_hd_mp4.png\nCommand=ini/hd_mp4_1080.ini\n");
    // Going to another category and back makes the picker look at the file again. A reading kept
    // by path alone would still give the shipped names.
    picker.selectFormatCategory(2);
    picker.selectFormatCategory(3);
    EXPECT_EQ(shownNames(picker), QStringList{"Only HD"});
    EXPECT_EQ(picker.profile().iniFile(), home.profileDir() + "/ini/hd_mp4_1080.ini");
}
