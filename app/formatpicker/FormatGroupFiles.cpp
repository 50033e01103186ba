/*
 * Turns the parsed wizard files into what the picker needs: groups that can be shown, and formats
 * with full profile paths and loaded images. An empty optional and an empty list mean different
 * things to the caller, which falls back to another category only for the first.
 */
#include "FormatGroupFiles.h"

#include "ImageLookup.h"
#include "Log.h"

#include <QFileInfo>

#include <algorithm>

std::optional<wizard::Groups> readFormatGroups(const QString& profileDir) {
    std::optional<wizard::Groups> groups = wizard::WizardFiles::shared().groups(profileDir);
    // Erasing shifts the positions of the groups that remain, so a group has to be identified by
    // its index field, not by its place in the vector.
    if (groups)
        std::erase_if(groups->groups, [](const wizard::Group& group) {
            return group.name.isEmpty() || group.image.isEmpty();
        });
    return groups;
}

std::optional<std::vector<KNXFormat>> readFormats(const QString& profileDir, int category) {
    const QString path = wizard::groupFile(profileDir, category);
    std::optional<wizard::Buttons> buttons =
        wizard::WizardFiles::shared().buttons(profileDir, category);
    if (!buttons) {
        if (!QFileInfo(path).isFile()) {
            platform::logVerbose((path + QStringLiteral(" does not exist")).toStdString());
            return std::nullopt;
        }
        buttons.emplace(); // there but unreadable: as a file without a count
    }
    // A file without a count lists nothing rather than an undefined number of buttons.
    if (!buttons->hasButtonNum)
        platform::logVerbose("Error: " + path.toStdString() + " has no ButtonNum");
    std::vector<KNXFormat> formats;
    for (const wizard::Button& button : buttons->buttons) {
        KNXFormat format;
        format.formatImageStr = button.image;
        format.formatName = button.name;
        format.formatCommand = profileDir + QLatin1Char('/') + button.command;
        format.formatImage = platform::imageNamed(format.formatImageStr);
        formats.push_back(std::move(format));
    }
    return formats;
}
