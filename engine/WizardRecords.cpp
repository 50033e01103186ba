// The records of the wizard files, read from one parse of each file.
#include "WizardFiles.h"

namespace wizard {

namespace {

// The size is passed along because a string_view need not end in a null character.
QString fromUtf8(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

QString text(const ini::IniFile& file, const std::string& section, const std::string& key) {
    const auto value = file.value(section, key);
    return value ? fromUtf8(*value) : QString();
}

// Anything but kReadFound becomes nullopt, so callers can tell an absent number from a stored 0.
std::optional<int> integer(const ini::IniFile& file, const std::string& section,
                           const std::string& key) {
    int32_t value = 0;
    if (file.readInt(section, key, &value) != ini::kReadFound)
        return std::nullopt;
    return value;
}

// Menu entries count from 1: Menu=2 reads Menu1 with Command1, then Menu2 with Command2. An
// absent, zero or negative count leaves the menu empty, and a missing text gives an empty string.
Button buttonOf(const ini::IniFile& file, int k) {
    const std::string section = "Button" + std::to_string(k);
    Button button{text(file, section, "Name"),
                  text(file, section, "Image"),
                  text(file, section, "Command"),
                  {}};
    const int menuCount = integer(file, section, "Menu").value_or(0);
    for (int j = 1; j <= menuCount; ++j) {
        const std::string index = std::to_string(j);
        button.menu.push_back(
            {text(file, section, "Menu" + index), text(file, section, "Command" + index)});
    }
    return button;
}

} // namespace

QString groupsFile(const QString& profileFolder) {
    return profileFolder + QStringLiteral("/wizard.ini");
}

QString groupFile(const QString& profileFolder, int group) {
    // arg() applies to the literal before the concatenation, so a "%1" in the folder's path is
    // left alone. Group 0 gives "wizard0.ini".
    return profileFolder + QStringLiteral("/wizard%1.ini").arg(group);
}

std::optional<Groups> groupsOf(const ini::IniFile& file) {
    const std::optional<int> groupNum = integer(file, "Groups", "GroupNum");
    if (!groupNum)
        return std::nullopt;
    Groups result;
    result.groupNum = *groupNum;
    // The upper bound is included, as groups count from 0: GroupNum=2 tries Group0, Group1 and
    // Group2.
    for (int i = 0; i <= *groupNum; ++i) {
        const std::string index = std::to_string(i);
        const auto name = file.value("Groups", "Group" + index);
        const auto image = file.value("Groups", "Image" + index);
        // A group lacking its name or image is skipped; the record carries i because its position
        // in the list then no longer matches its number.
        if (name && image)
            result.groups.push_back({i, fromUtf8(*name), fromUtf8(*image)});
    }
    return result;
}

Buttons buttonsOf(const ini::IniFile& file) {
    Buttons result;
    const std::optional<int> buttonNum = integer(file, "Group", "ButtonNum");
    // Keeps a missing ButtonNum distinct from a stored 0, since both give an empty button list.
    result.hasButtonNum = buttonNum.has_value();
    for (int k = 1; k <= buttonNum.value_or(0); ++k)
        result.buttons.push_back(buttonOf(file, k));
    return result;
}

} // namespace wizard
