/*
 * Turns the INI files of one profile folder into lists of groups, formats and quality names. The
 * chain runs from the groups file to a group's file by category number, and from there to the
 * profile INI paths built for its formats, whose section names serve as qualities. The object
 * keeps just the folder path, so a later read goes back to the files.
 */
#include "WizardFiles.h"

#include "ImageLookup.h"
#include "Log.h"
#include "libini.h"

#include <QFileInfo>

namespace {

std::optional<int> readInt(const QByteArray& file, const char* section, const char* key) {
    int32_t value = 0;
    // Any result other than 1 counts as no value, which lets callers tell a missing number from a
    // stored 0.
    if (SearchCfg(file.constData(), section, key, &value, kIniCount) != 1)
        return std::nullopt;
    return value;
}

// A text key; empty when missing or too long for the buffer.
QString readText(const QByteArray& file, const char* section, const char* key) {
    char value[1024] = {};
    if (SearchCfg(file.constData(), section, key, value) != 1)
        return {};
    return QString::fromUtf8(value);
}

} // namespace

WizardFiles::WizardFiles(QString profileDir) : m_profileDir(std::move(profileDir)) {}

QString WizardFiles::groupsFile() const {
    return m_profileDir + QStringLiteral("/wizard.ini");
}

QString WizardFiles::groupFile(int category) const {
    return m_profileDir + QStringLiteral("/wizard%1.ini").arg(category);
}

QString WizardFiles::profileIniPath(const QString& command) const {
    return m_profileDir + QLatin1Char('/') + command;
}

std::optional<FormatGroups> WizardFiles::readGroups() const {
    const QByteArray file = QFile::encodeName(groupsFile());
    const std::optional<int> groupNum = readInt(file, "Groups", "GroupNum");
    if (!groupNum)
        return std::nullopt;
    FormatGroups result;
    result.groupNum = *groupNum;
    // GroupNum is the last index, not a count, so the bound is inclusive: 7 reads Group0 to
    // Group7, eight entries. A negative value reads none.
    for (int i = 0; i <= *groupNum; ++i) {
        const QByteArray nameKey = QByteArray("Group") + QByteArray::number(i);
        const QByteArray imageKey = QByteArray("Image") + QByteArray::number(i);
        const QString name = readText(file, "Groups", nameKey.constData());
        const QString image = readText(file, "Groups", imageKey.constData());
        // An entry lacking either text is skipped, but the stored index keeps later groups tied to
        // their own number in the file.
        if (!name.isEmpty() && !image.isEmpty())
            result.groups.push_back({i, name, image});
    }
    return result;
}

std::optional<std::vector<KNXFormat>> WizardFiles::readFormats(int category) const {
    const QString path = groupFile(category);
    if (!QFileInfo(path).isFile()) {
        platform::logVerbose((path + QStringLiteral(" does not exist")).toStdString());
        return std::nullopt;
    }
    const QByteArray file = QFile::encodeName(path);
    // A file without a count lists nothing rather than an undefined number of buttons.
    const std::optional<int> buttonNum = readInt(file, "Group", "ButtonNum");
    // The missing count is logged and then taken as 0, giving an empty list; nullopt is kept for a
    // missing file.
    if (!buttonNum)
        platform::logVerbose("Error: " + path.toStdString() + " has no ButtonNum");
    std::vector<KNXFormat> formats;
    // Buttons count from 1, unlike groups: a ButtonNum of 3 reads Button1, Button2 and Button3.
    for (int k = 1; k <= buttonNum.value_or(0); ++k) {
        const QByteArray section = QByteArray("Button") + QByteArray::number(k);
        KNXFormat format;
        format.formatImageStr = readText(file, section.constData(), "Image");
        format.formatName = readText(file, section.constData(), "name");
        format.formatCommand = profileIniPath(readText(file, section.constData(), "Command"));
        format.formatImage = platform::imageNamed(format.formatImageStr);
        formats.push_back(std::move(format));
    }
    return formats;
}

QStringList WizardFiles::qualitiesOf(const QString& profileIniPath) {
    char names[kIniMaxSections][kIniSectionNameSize] = {};
    const int count = GetAllSetions(QFile::encodeName(profileIniPath).constData(), names);
    QStringList qualities;
    for (int i = 0; i < count; ++i)
        qualities << QString::fromUtf8(names[i]);
    return qualities;
}
