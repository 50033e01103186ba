#pragma once
// The wizard files of a profile folder as records. "wizard.ini" names the groups (section
// Groups: GroupNum, Group<i>, Image<i> for i = 0 to GroupNum); "wizard<i>.ini" holds the buttons
// of group i (section Group: ButtonNum; sections Button<k> for k = 1 to ButtonNum: Name, Image,
// Command, and for a sub-menu Menu with Menu<j> and Command<j> for j = 1 to Menu). Commands are
// paths relative to the profile folder. Key names match regardless of letter case.
//
// The format picker and the profile pop-ups build their lists from these records. A file is
// parsed once and its records kept while its size, times and inode stay the same, so every
// window and every rebuilt menu shares one reading per change of the file.
#include "IniFile.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wizard {

// A group whose name and image keys are both present (either may be empty).
struct Group {
    int index = 0;
    QString name;  // untranslated
    QString image; // image name
};

struct Groups {
    int groupNum = 0;          // the last group index the file declares
    std::vector<Group> groups; // in index order
};

// An entry of a button's sub-menu: a profile, or a separator.
struct MenuEntry {
    QString title;   // "Menu<j>"
    QString command; // "Command<j>"
    bool isSeparator() const { return title == QLatin1String("separator"); }
};

struct Button {
    QString name;    // "Name"
    QString image;   // "Image"
    QString command; // "Command"
    // Entries 1 to "Menu"; empty when Menu is missing or below 1 (the button is one profile).
    std::vector<MenuEntry> menu;
};

struct Buttons {
    bool hasButtonNum = false;   // false: no readable ButtonNum, and so no buttons
    std::vector<Button> buttons; // Button1 to Button<ButtonNum>
};

QString groupsFile(const QString& profileFolder);           // "<folder>/wizard.ini"
QString groupFile(const QString& profileFolder, int group); // "<folder>/wizard<group>.ini"

// The records of a parsed file. Nothing without a readable GroupNum.
std::optional<Groups> groupsOf(const ini::IniFile& file);
Buttons buttonsOf(const ini::IniFile& file);

class WizardFiles {
public:
    using Loader = std::function<std::optional<ini::IniFile>(const std::string& path)>;
    // Reads the files through `loader` (the INI library unless a test counts the readings).
    explicit WizardFiles(Loader loader = &ini::IniFile::load);
    ~WizardFiles();
    WizardFiles(const WizardFiles&) = delete;
    WizardFiles& operator=(const WizardFiles&) = delete;

    // The instance the windows share, so that they share the readings too.
    static WizardFiles& shared();

    // "wizard.ini" of the folder; nothing when it is no readable file or has no GroupNum.
    std::optional<Groups> groups(const QString& profileFolder);
    // "wizard<group>.ini" of the folder; nothing when it is no readable file.
    std::optional<Buttons> buttons(const QString& profileFolder, int group);

private:
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

} // namespace wizard
