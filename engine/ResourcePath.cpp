/*
 * Builds the per-user paths by appending fixed names to the data folder; no path is tested for
 * existence here.
 */
#include "ResourcePath.h"

#include "Paths.h"
#include "UserDefaults.h"

#include <QLocale>

namespace {

// An empty folder stays empty through nested calls. Without this test an unknown data folder would
// turn "profile" into "/profile", an absolute path at the file system's root.
QString under(const QString& folder, const char* name) {
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

QString ResourcePath::resoucesPath() {
    return platform::dataDir();
}
QString ResourcePath::profileDir() {
    return under(resoucesPath(), "profile");
}
QString ResourcePath::profileIniDir() {
    return under(profileDir(), "ini");
}
QString ResourcePath::profileWizardPath() {
    return under(profileDir(), "wizard.ini");
}
QString ResourcePath::customProfileIniDir() {
    return under(profileDir(), "custom");
}
QString ResourcePath::customProfileWizardPath() {
    return under(profileDir(), "wizard0.ini");
}
QString ResourcePath::temporySubtitlePath() {
    return under(resoucesPath(), "Subtitle");
}
QString ResourcePath::tmpKtpjPath() {
    return under(resoucesPath(), "ktpj");
}
QString ResourcePath::getPreferredLanguage() {
    QStringList languages = platform::UserDefaults::standard().appleLanguages();
    // Nothing stored: the desktop's own language list stands in.
    if (languages.isEmpty())
        languages = QLocale::system().uiLanguages();
    // Only the first entry is used; the test is still needed because both lists can be empty, and
    // front() on an empty list is undefined.
    return languages.isEmpty() ? QString() : languages.front();
}
