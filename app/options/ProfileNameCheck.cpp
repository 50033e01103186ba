/*
 * Validates a proposed custom profile name and looks it up in the favourites' wizard file. The
 * text rules run first and the first one broken decides the returned key; the lookup supplied by
 * the caller comes last, so a malformed name never reaches it.
 */
#include "ProfileNameCheck.h"

#include "ConversionOption.h"
#include "ResourcePath.h"

#include <QFileInfo>

namespace options {

namespace {
// QualityName holds 255 bytes and its terminator.
constexpr qsizetype kMaxNameBytes = sizeof(ConversionOption::QualityName) - 1;
} // namespace

QString profileNameProblem(const QString& name, const std::function<bool(const QString&)>& exists) {
    // Trimming is for this test alone; surrounding spaces stay part of the name.
    if (name.trimmed().isEmpty())
        return QStringLiteral("ProfileNameEmpty");
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return QStringLiteral("ProfileNameLineBreak");
    // A closing bracket is refused anywhere, an opening one just at the start: "A[1" passes, "[A"
    // and "A[1]" do not.
    if (name.contains(QLatin1Char(']')) || name.contains(QLatin1Char('=')))
        return QStringLiteral("ProfileNameBadCharacter");
    if (name.startsWith(QLatin1Char('[')))
        return QStringLiteral("ProfileNameLeadingBracket");
    // Measured in UTF-8 bytes: 128 two-byte letters make 256 and are refused.
    if (name.toUtf8().size() > kMaxNameBytes)
        return QStringLiteral("ProfileNameTooLong");
    // An empty function skips the duplicate check.
    if (exists && exists(name))
        return QStringLiteral("ProfileNameExists");
    return {};
}

bool customProfileNameExists(const QString& name) {
    const QString wizard = ResourcePath::customProfileWizardPath();
    if (wizard.isEmpty() || !QFileInfo::exists(wizard))
        return false;
    // The temporary byte arrays live until the call returns, so the pointers stay valid for its
    // duration.
    return ProfileNameExists(name.toUtf8().constData(), wizard.toUtf8().constData());
}

} // namespace options
