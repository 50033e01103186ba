#pragma once
// The profile menu built from the wizard files of a profile folder, as the engine's shared
// wizard::WizardFiles reads them: one group entry per group of "wizard.ini" whose file has a
// ButtonNum, a profile per button, and a sub-menu for a button with Menu entries ("separator"
// gives a separator).
#include "KNXProfileMenuRepresentedObj.h"

#include <QString>

#include <optional>
#include <vector>

namespace options {

struct ProfileMenuEntry {
    enum class Kind { Profile, Group, SubMenu, Separator };
    Kind kind = Kind::Profile;
    QString title;
    QString image;                          // image name
    KNXProfileMenuRepresentedObj object;    // profile entries only
    std::vector<ProfileMenuEntry> children; // groups and sub-menus
};

// The groups in order; nothing when "wizard.ini" or its GroupNum cannot be read. A group whose
// file has no ButtonNum is left out.
std::optional<std::vector<ProfileMenuEntry>> readWizardMenu(const QString& profileFolder);

// Item 0: the remembered profile of the settings file (DefaultProfileString, DefaultProfile,
// DefaultIcon) when it can be read and names one, else the default of "Launchdef.ini".
KNXProfileMenuRepresentedObj currentProfileObject(const QString& profileFolder,
                                                  const QString& settingsFile);

// Remembers a chosen profile in the settings file: DefaultProfile = the command's part after the
// profile folder (beginning with "/"), DefaultProfileString, DefaultIcon. False when the file
// cannot be read or written.
bool rememberProfile(const KNXProfileMenuRepresentedObj& chosen, const QString& profileFolder,
                     const QString& settingsFile);

} // namespace options
