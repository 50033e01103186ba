#pragma once
// Reads the wizard INI files of the profile folder: "wizard.ini" names the format groups, and
// "wizard<N>.ini" lists the formats (buttons) of group N, each pointing at a profile INI file
// relative to the profile folder. Key names match regardless of letter case.
#include "KNXFormat.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct FormatGroup {
    int index = 0;
    QString name;  // untranslated
    QString image; // image name
};

struct FormatGroups {
    int groupNum = 0;                // the last group index the file declares
    std::vector<FormatGroup> groups; // indexes 0 to groupNum that have both a name and an image
};

class WizardFiles {
public:
    explicit WizardFiles(QString profileDir);

    const QString& profileDir() const { return m_profileDir; }
    QString groupsFile() const;                           // "wizard.ini"
    QString groupFile(int category) const;                // "wizard<category>.ini"
    QString profileIniPath(const QString& command) const; // "<profile folder>/<command>"

    // Nothing when "wizard.ini" or its GroupNum cannot be read.
    std::optional<FormatGroups> readGroups() const;
    // The formats of a group, in file order; nothing when its file does not exist. A file
    // without a readable ButtonNum lists no formats.
    std::optional<std::vector<KNXFormat>> readFormats(int category) const;

    // Quality names of a profile INI file: its section names, at most ten, in file order.
    static QStringList qualitiesOf(const QString& profileIniPath);

private:
    QString m_profileDir;
};
