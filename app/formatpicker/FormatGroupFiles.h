#pragma once
// The picker's view of the wizard files of the profile folder (read through the shared
// wizard::WizardFiles): the groups that can title a category button, and the formats of a
// category with their full profile paths and images. The picker uses a button's Command only,
// never its sub-menu.
#include "KNXFormat.h"
#include "WizardFiles.h"

#include <QString>

#include <optional>
#include <vector>

// Nothing when "wizard.ini" or its GroupNum cannot be read. Groups with an empty name or image
// are left out.
std::optional<wizard::Groups> readFormatGroups(const QString& profileDir);

// The formats of a group, in file order; nothing when its file does not exist. A file without
// a readable ButtonNum lists no formats.
std::optional<std::vector<KNXFormat>> readFormats(const QString& profileDir, int category);
