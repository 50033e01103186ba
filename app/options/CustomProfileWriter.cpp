/*
 * Stores conversion options as custom profiles and makes them reachable from the favourites in the
 * profile wizard. Saving as a new profile goes through three files in order: the profile INI, a
 * button in the favourites wizard file that names it, then the favourites group in the main wizard
 * file. The first failure ends the sequence and comes back as a result holding the file and the
 * reason, which reportFailure can log and show. Saving an existing profile rewrites only its own
 * INI.
 */
#include "CustomProfileWriter.h"

#include "DialogService.h"
#include "IniFile.h"
#include "KNXCommonMethods.h"
#include "Localization.h"
#include "Log.h"
#include "ResourcePath.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace options {

namespace {

constexpr char kFavouriteGroupName[] = "Favorite";
constexpr char kFavouriteGroupImage[] = "Favorite_16.png";
constexpr char kFavouriteButtonsName[] = "favorite";

// Relies on the caller setting errno to 0 before the operation; otherwise an older error could be
// reported. When errno is still 0 afterwards, the general text is used.
QString lastSystemReason() {
    const int code = errno;
    return code != 0 ? QString::fromLocal8Bit(std::strerror(code))
                     : platform::localized(QStringLiteral("The file could not be written."));
}

ProfileWriteResult failure(const QString& file, const QString& reason) {
    return {false, file, reason};
}

// Copies bytes and their terminating zero into a fixed array, or leaves it untouched and returns
// false when they do not fit. For an array of 8, 7 bytes fit and 8 are refused.
template <size_t N> bool copyText(char (&destination)[N], const QByteArray& bytes) {
    if (bytes.size() >= static_cast<qsizetype>(N))
        return false;
    std::memcpy(destination, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
    return true;
}

// Opens an INI file for editing, creating it empty when `createIfMissing` and it is missing.
std::optional<ini::IniFile> openForEdit(const QString& path, bool createIfMissing,
                                        ProfileWriteResult* error) {
    // NewOnly makes the open fail if the file has appeared since the check, so existing contents
    // are never truncated.
    if (createIfMissing && !QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            *error = failure(path, file.errorString());
            return std::nullopt;
        }
    }
    errno = 0;
    auto loaded = ini::IniFile::load(path.toStdString());
    if (!loaded)
        *error = failure(path, lastSystemReason());
    return loaded;
}

} // namespace

CustomProfileWriter::CustomProfileWriter()
    : CustomProfileWriter(ResourcePath::customProfileIniDir(), ResourcePath::profileWizardPath(),
                          ResourcePath::customProfileWizardPath()) {}

CustomProfileWriter::CustomProfileWriter(QString customFolder, QString wizardPath,
                                         QString favouritesWizardPath)
    : m_customFolder(std::move(customFolder)), m_wizardPath(std::move(wizardPath)),
      m_favouritesWizardPath(std::move(favouritesWizardPath)) {}

// The caller's record changes only when all three files are done; a failure at any step leaves it
// as it was.
ProfileWriteResult CustomProfileWriter::saveAsProfile(ConversionOption& record) const {
    const QString sourceName = QFileInfo(QString::fromUtf8(record.ProfileCommand)).fileName();
    std::error_code made;
    std::filesystem::create_directories(m_customFolder.toStdString(), made);
    // A folder that already exists is no error here.
    if (made)
        return failure(m_customFolder, QString::fromLocal8Bit(made.message().c_str()));

    const QString path = KNXCommonMethods::uniqueFileAtDirectory(m_customFolder, sourceName,
                                                                 QFileInfo(sourceName).suffix());
    // Work goes on in a copy that gets the new path and command. For a command "video/a.ini"
    // stored under the free name a.ini, the command becomes "custom/a.ini".
    ConversionOption saved = record;
    const QString command = QStringLiteral("custom/") + QFileInfo(path).fileName();
    if (!copyText(saved.ProfileIniPath, path.toUtf8()) ||
        !copyText(saved.ProfileCommand, command.toUtf8()))
        return failure(path, platform::localized(QStringLiteral("The path is too long.")));

    // Creating the file first claims the name: NewOnly fails rather than overwrite a file made
    // since the name was picked.
    QFile empty(path);
    if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failure(path, empty.errorString());
    empty.close();
    errno = 0;
    if (!WriteConversionOption(saved.QualityName, &saved, saved.ProfileIniPath)) {
        const QString reason = lastSystemReason();
        QFile::remove(path); // no empty profile is left for a later save to count
        return failure(path, reason);
    }
    // The profile file stands; only now may a button name it.
    if (ProfileWriteResult button = addFavouriteButton(saved); !button.ok)
        return button;
    // The group comes last, so the main wizard file is not touched unless the button was saved.
    if (ProfileWriteResult group = addFavouriteGroup(); !group.ok)
        return group;
    record = saved;
    return {true, {}, {}};
}

// Appends one button section and raises the count to match: with ButtonNum 3, the section is
// Button4 and ButtonNum becomes 4.
ProfileWriteResult CustomProfileWriter::addFavouriteButton(const ConversionOption& record) const {
    ProfileWriteResult error;
    auto wizard = openForEdit(m_favouritesWizardPath, true, &error);
    if (!wizard)
        return error;
    int32_t buttons = 0;
    wizard->readInt("Group", "ButtonNum", &buttons);
    const int n = buttons + 1;
    const std::string section = "Button" + std::to_string(n);
    const bool set = wizard->setValue("Group", "GroupName", kFavouriteButtonsName) &&
                     wizard->setValue("Group", "ButtonNum", std::to_string(n)) &&
                     wizard->setValue(section, "Name", record.QualityName) &&
                     wizard->setValue(section, "Image", record.ProfileIcon) &&
                     wizard->setValue(section, "Command", record.ProfileCommand);
    // A refused value returns before save(), so a half-filled button is not written out.
    if (!set)
        return failure(m_favouritesWizardPath,
                       platform::localized(QStringLiteral("The name cannot be stored.")));
    errno = 0;
    if (!wizard->save())
        return failure(m_favouritesWizardPath, lastSystemReason());
    return {true, {}, {}};
}

// Makes sure the main wizard file lists the favourites group. Unlike the favourites file, this one
// is not created when missing; that is a failure.
ProfileWriteResult CustomProfileWriter::addFavouriteGroup() const {
    ProfileWriteResult error;
    auto wizard = openForEdit(m_wizardPath, false, &error);
    if (!wizard)
        return error;
    // Group0 marks the group as present, so later saves leave the file and its GroupNum alone.
    if (wizard->value("Groups", "Group0"))
        return {true, {}, {}};
    int32_t groups = 0;
    wizard->readInt("Groups", "GroupNum", &groups);
    const bool set = wizard->setValue("Groups", "GroupNum", std::to_string(groups + 1)) &&
                     wizard->setValue("Groups", "Group0", kFavouriteGroupName) &&
                     wizard->setValue("Groups", "Image0", kFavouriteGroupImage);
    // Reset after the edits, so a refused value gives the general text and a failed save() its
    // system error.
    errno = 0;
    if (!set || !wizard->save())
        return failure(m_wizardPath, lastSystemReason());
    return {true, {}, {}};
}

// Writes to the path the record already carries; buttons and groups stay as they are.
ProfileWriteResult CustomProfileWriter::saveProfile(const ConversionOption& record) {
    errno = 0;
    if (!WriteConversionOption(record.QualityName, &record, record.ProfileIniPath))
        return failure(QString::fromUtf8(record.ProfileIniPath), lastSystemReason());
    return {true, {}, {}};
}

void CustomProfileWriter::reportFailure(const ProfileWriteResult& result) {
    if (result.ok)
        return;
    platform::logError("Profile not saved: " + result.file.toStdString() + ": " +
                       result.reason.toStdString());
    // Passing both texts to one arg() call fills them in a single pass, so a "%2" inside the file
    // name is not taken for a placeholder.
    platform::dialogService().showMessage(
        platform::localized(QStringLiteral("Error")),
        platform::localized(QStringLiteral("The profile could not be saved to %1: %2"))
            .arg(result.file, result.reason),
        platform::AlertStyle::Critical);
}

} // namespace options
