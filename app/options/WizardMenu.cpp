#include "WizardMenu.h"

#include "IniFile.h"
#include "SettingsPlist.h"

namespace options {

namespace {

QString text(const ini::IniFile& file, const std::string& section, const std::string& key) {
    const auto value = file.value(section, key);
    return value ? QString::fromStdString(std::string(*value)) : QString();
}

int count(const ini::IniFile& file, const std::string& section, const std::string& key,
          bool* found = nullptr) {
    int32_t value = 0;
    const bool ok = file.readInt(section, key, &value) == ini::kReadFound;
    if (found)
        *found = ok;
    return ok ? value : 0;
}

QString commandPath(const QString& folder, const QString& command) {
    return command.isEmpty() ? QString() : folder + QLatin1Char('/') + command;
}

ProfileMenuEntry button(const ini::IniFile& file, int k, const QString& folder) {
    const std::string section = "Button" + std::to_string(k);
    ProfileMenuEntry entry;
    entry.image = text(file, section, "Image");
    const int menuCount = count(file, section, "Menu");
    if (menuCount < 1) {
        entry.kind = ProfileMenuEntry::Kind::Profile;
        entry.title = text(file, section, "Name");
        entry.object = {entry.title, entry.image,
                        folder + QLatin1Char('/') + text(file, section, "Command")};
        return entry;
    }
    entry.kind = ProfileMenuEntry::Kind::SubMenu;
    entry.title = text(file, section, "name");
    for (int j = 1; j <= menuCount; ++j) {
        const QString title = text(file, section, "Menu" + std::to_string(j));
        ProfileMenuEntry child;
        if (title == QLatin1String("separator")) {
            child.kind = ProfileMenuEntry::Kind::Separator;
        } else {
            child.title = title;
            child.image = entry.image;
            child.object = {title, entry.image,
                            folder + QLatin1Char('/') +
                                text(file, section, "Command" + std::to_string(j))};
        }
        entry.children.push_back(std::move(child));
    }
    return entry;
}

} // namespace

std::optional<std::vector<ProfileMenuEntry>> readWizardMenu(const QString& profileFolder) {
    const auto wizard = ini::IniFile::load((profileFolder + "/wizard.ini").toStdString());
    if (!wizard)
        return std::nullopt;
    bool found = false;
    const int groupNum = count(*wizard, "Groups", "GroupNum", &found);
    if (!found)
        return std::nullopt;
    std::vector<ProfileMenuEntry> groups;
    for (int i = 0; i <= groupNum; ++i) {
        const std::string index = std::to_string(i);
        const auto name = wizard->value("Groups", "Group" + index);
        const auto image = wizard->value("Groups", "Image" + index);
        if (!name || !image)
            continue;
        const auto groupFile = ini::IniFile::load(
            (profileFolder + "/wizard" + QString::number(i) + ".ini").toStdString());
        bool hasButtons = false;
        const int buttonNum = groupFile ? count(*groupFile, "Group", "ButtonNum", &hasButtons) : 0;
        if (!hasButtons)
            continue;
        ProfileMenuEntry group;
        group.kind = ProfileMenuEntry::Kind::Group;
        group.title = QString::fromStdString(std::string(*name));
        group.image = QString::fromStdString(std::string(*image));
        for (int k = 1; k <= buttonNum; ++k)
            group.children.push_back(button(*groupFile, k, profileFolder));
        groups.push_back(std::move(group));
    }
    return groups;
}

KNXProfileMenuRepresentedObj currentProfileObject(const QString& profileFolder,
                                                  const QString& settingsFile) {
    if (const auto settings = platform::SettingsPlist::read(settingsFile)) {
        const QString title = settings->defaultProfileString().value_or(QString());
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
