/*
 * Builds the entry tree of the profile menu from the wizard files, and reads and writes the
 * remembered choice. readWizardMenu goes through the groups and their buttons, and entryOf turns
 * each button into a profile or a sub-menu whose items carry the full path of their INI file.
 * rememberProfile cuts the profile folder off such a path before storing it, and
 * currentProfileObject puts the folder in front again.
 */
#include "WizardMenu.h"

#include "IniFile.h"
#include "SettingsPlist.h"
#include "WizardFiles.h"

namespace options {

namespace {

// A missing key gives an empty string, the same as a key with an empty value.
QString text(const ini::IniFile& file, const std::string& section, const std::string& key) {
    const auto value = file.value(section, key);
    return value ? QString::fromStdString(std::string(*value)) : QString();
}

// An empty command stays empty; joined to the folder it would look like a real path.
QString commandPath(const QString& folder, const QString& command) {
    return command.isEmpty() ? QString() : folder + QLatin1Char('/') + command;
}

ProfileMenuEntry entryOf(const wizard::Button& button, const QString& folder) {
    ProfileMenuEntry entry;
    entry.image = button.image;
    entry.title = button.name;
    // The button's own command counts only when it has no menu. With a menu the entry's object
    // stays empty and the items hold the commands.
    if (button.menu.empty()) {
        entry.kind = ProfileMenuEntry::Kind::Profile;
        entry.object = {entry.title, entry.image, folder + QLatin1Char('/') + button.command};
        return entry;
    }
    entry.kind = ProfileMenuEntry::Kind::SubMenu;
    for (const wizard::MenuEntry& item : button.menu) {
        ProfileMenuEntry child;
        if (item.isSeparator()) {
            // Title, image and object stay empty, so the kind alone tells a separator.
            child.kind = ProfileMenuEntry::Kind::Separator;
        } else {
            child.title = item.title;
            // The items of a sub-menu share the picture of their button.
            child.image = button.image;
            child.object = {item.title, button.image, folder + QLatin1Char('/') + item.command};
        }
        entry.children.push_back(std::move(child));
    }
    return entry;
}

} // namespace

std::optional<std::vector<ProfileMenuEntry>> readWizardMenu(const QString& profileFolder) {
    wizard::WizardFiles& files = wizard::WizardFiles::shared();
    const std::optional<wizard::Groups> wizardGroups = files.groups(profileFolder);
    if (!wizardGroups)
        return std::nullopt;
    std::vector<ProfileMenuEntry> groups;
    for (const wizard::Group& wizardGroup : wizardGroups->groups) {
        const std::optional<wizard::Buttons> buttons =
            files.buttons(profileFolder, wizardGroup.index);
        // Only this group is skipped; the ones after it are still read.
        if (!buttons || !buttons->hasButtonNum)
            continue;
        ProfileMenuEntry group;
        group.kind = ProfileMenuEntry::Kind::Group;
        group.title = wizardGroup.name;
        group.image = wizardGroup.image;
        for (const wizard::Button& button : buttons->buttons)
            group.children.push_back(entryOf(button, profileFolder));
        groups.push_back(std::move(group));
    }
    return groups;
}

KNXProfileMenuRepresentedObj currentProfileObject(const QString& profileFolder,
                                                  const QString& settingsFile) {
    if (const auto settings = platform::SettingsPlist::read(settingsFile)) {
        const QString title = settings->defaultProfileString().value_or(QString());
        // The title decides: without one the settings are passed over and the launch defaults are
        // used. A title without a profile path is still returned, with an empty command.
        if (!title.isEmpty()) {
            const QString profile = settings->defaultProfile().value_or(QString());
            return {title, settings->defaultIcon().value_or(QString()),
                    profile.isEmpty() ? QString() : profileFolder + QLatin1Char('/') + profile};
        }
    }
    const auto launch = ini::IniFile::load((profileFolder + "/Launchdef.ini").toStdString());
    if (!launch)
        return {};
    return {text(*launch, "LaunchDef", "DefaultProfileString"),
            text(*launch, "LaunchDef", "DefaultIcon"),
            commandPath(profileFolder, text(*launch, "LaunchDef", "DefaultProfile"))};
}

// With the folder "/data/profiles", the command "/data/profiles/mp4/a.ini" is stored as
// "/mp4/a.ini"; a command that does not start with the folder is stored whole. The comparison is
// plain, case-sensitive text, so both must spell the folder the same way.
bool rememberProfile(const KNXProfileMenuRepresentedObj& chosen, const QString& profileFolder,
                     const QString& settingsFile) {
    // The remembered path is relative to the profile folder and starts with "/".
    const QString relative = chosen.m_nsstrCommand.startsWith(profileFolder)
                                 ? chosen.m_nsstrCommand.mid(profileFolder.size())
                                 : chosen.m_nsstrCommand;
    return platform::SettingsPlist::update(settingsFile, [&](platform::SettingsPlist& settings) {
        settings.setDefaultProfile(relative);
        settings.setDefaultProfileString(chosen.m_nsstrName);
        settings.setDefaultIcon(chosen.m_nsstrImage);
    });
}

} // namespace options
