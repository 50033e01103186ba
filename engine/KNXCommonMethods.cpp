/*
 * Helpers for default bit rates, free file names, clock texts, start-up settings and the
 * background font cache. Most work from their arguments and the disk alone; initializeSettings
 * also updates the stored user defaults, and isLastestVersionProfile remembers a failure for the
 * rest of the run. The name finders create no file to hold a name, so uniqueFileAtDirectory also
 * takes a list of names already given out.
 */
#include "KNXCommonMethods.h"

#include "FontCache.h"
#include "Paths.h"
#include "ProfileInstaller.h"
#include "ResourcePath.h"
#include "SettingsPlist.h"
#include "UserDefaults.h"
#include "VersionText.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <cstdint>
#include <memory>

int KNXCommonMethods::GetDefaultBitrate(float level1, int width, int height, float level2,
                                        float level3) {
    // An empty picture or a negative first level gives 0; a first level of exactly 0 is allowed
    // and leaves the other two terms.
    if (level1 < 0.0f || width < 1 || height < 1)
        return 0;
    // One factor is widened before multiplying, because the product of two large int sizes can
    // overflow int.
    const float pixels = static_cast<float>(static_cast<int64_t>(width) * height);
    // With level1 = 1, level2 = 2, level3 = 3 and 1280x720, the sum is 921600 + 4096 + 3072 =
    // 928768; divided by 1024 and multiplied by 1000 that is 907000.
    const float kbits = (pixels * level1 + level2 * level2 * 1024.0f + level3 * 1024.0f) *
                        (1.0f / 1024.0f) * 1000.0f;
    return static_cast<int>(kbits);
}

namespace {

// Doubles each percent sign so that imageSequenceFrame gives it back as text: a folder "50%"
// becomes "50%%" in the pattern and "50%" again in the frame's path.
QString escapedForPattern(QString text) {
    return text.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

} // namespace

QString KNXCommonMethods::imageSequenceFrame(const QString& pattern, int number) {
    QString frame;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // One pass from left to right, so a pair "%%" is consumed before its second sign could
        // start a "%d": "a%%d-%d" with 1 gives "a%d-1". A percent sign before any other character,
        // or at the end, is copied as it stands.
        if (pattern[i] == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar next = pattern[i + 1];
            if (next == QLatin1Char('%')) {
                frame += QLatin1Char('%');
                ++i;
                continue;
            }
            if (next == QLatin1Char('d')) {
                frame += QString::number(number);
                ++i;
                continue;
            }
        }
        frame += pattern[i];
    }
    return frame;
}

QString KNXCommonMethods::uniqueFileAtDirectory(const QString& folder, const QString& fileName,
                                                const QString& extension,
                                                const QStringList& taken) {
    // Only the last extension is dropped: "clip.tar.gz" gives "clip.tar".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const bool frames = extension == QLatin1String("jpg");
    const QString stem =
        frames ? escapedForPattern(folder) + QLatin1Char('/') + escapedForPattern(base)
               : folder + QLatin1Char('/') + base;
    // Frames "base-%d.jpg", "base-1-%d.jpg", ... (free when the first frame is); other files
    // "base.ext", "base1.ext", ...
    for (long long n = 0;; ++n) {
        // For frames the number gets a dash of its own, so frame 1 of the second sequence,
        // "base-1-1.jpg", cannot be confused with frame 11 of the first, "base-11.jpg".
        const QString number = n == 0 ? QString() : QString::number(n);
        const QString candidate = frames ? stem + QLatin1Char('-') + number + (n == 0 ? "" : "-") +
                                               QStringLiteral("%d.jpg")
                                         : stem + number + QLatin1Char('.') + extension;
        // The pattern is not a file name, so the disk is asked for frame 1, while the taken list
        // is compared with the pattern itself, the form this function returns.
        const QString onDisk = frames ? imageSequenceFrame(candidate, 1) : candidate;
        if (!taken.contains(candidate) && !QFileInfo::exists(onDisk))
            return candidate;
    }
}

QString KNXCommonMethods::secondsToNSString(double seconds, bool withMillisecond) {
    // 3725.5 seconds split into 1 hour, 2 minutes and 5 seconds and give " 1:02:05.500" with
    // milliseconds. Fractions are cut, not rounded, and the hours are padded with a space.
    const long long whole = static_cast<long long>(seconds);
    const long long hours = whole / 3600;
    const long long minutes = (whole % 3600) / 60;
    const long long secs = whole % 60;
    if (!withMillisecond)
        return QString::asprintf("%2lld:%02lld:%02lld", hours, minutes, secs);
    const long long millis =
        static_cast<long long>((seconds - static_cast<double>(whole)) * 1000.0);
    return QString::asprintf("%2lld:%02lld:%02lld.%03lld", hours, minutes, secs, millis);
}

QStringList KNXCommonMethods::blockedFormats() {
    return {QStringLiteral("m4p"), QStringLiteral("vob")};
}

QString KNXCommonMethods::getTemporySubtitleFilePathWithExt(const QString& extension) {
    const QString folder = ResourcePath::temporySubtitlePath();
    if (folder.isEmpty())
        return {};
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    const QString base = folder + QStringLiteral("/Subtitle");
    const QString plain = base + QLatin1Char('.') + extension;
    if (!QFileInfo::exists(plain))
        return plain;
    for (long long n = 1;; ++n) {
        // Passing all three texts to one arg call replaces the markers in a single pass, so a "%2"
        // inside the folder path is left alone.
        const QString candidate =
            QStringLiteral("%1-%2.%3").arg(base, QString::number(n), extension);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString KNXCommonMethods::applicationSupportLocation() {
    const QString folder = platform::dataDir();
    // An empty folder stays empty, since adding the slash would turn it into the root directory.
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/');
}

QString KNXCommonMethods::applicationConfigureFile() {
    return platform::SettingsPlist::standardPath();
}

void KNXCommonMethods::initializeSettings() {
    initializeSettings(platform::applicationVersion());
}

void KNXCommonMethods::initializeSettings(const QString& appVersion) {
    platform::UserDefaults defaults = platform::UserDefaults::standard();
    const QString last = defaults.lastAppVersion();
    const QString firstWithDefaults = QStringLiteral("3.7.1");
    // Applies once, when 3.7.1 or later first starts over an older or unrecorded version. From
    // 3.6.0 to 3.8.0 the three settings are written; at the next start the recorded 3.8.0 skips
    // them.
    if (compareVersions(appVersion, firstWithDefaults) >= 0 &&
        (last.isEmpty() || compareVersions(last, firstWithDefaults) < 0)) {
        defaults.setApplySettingsToAllFiles(true);
        defaults.setApplyFiltersToAllFiles(false);
        defaults.setFontConfigHaveCachedFonts(false);
    }
    // The record only moves up. Lowering it when an older version starts could make a later
    // upgrade overwrite the user's choices again.
    if (last.isEmpty() || compareVersions(last, appVersion) < 0)
        defaults.setLastAppVersion(appVersion);
}

bool KNXCommonMethods::isLastestVersionProfile() {
    // Several start-up steps call this; after a failure the user has been told once, and the
    // next start tries again.
    static bool failedThisRun = false;
    if (failedThisRun)
        return false;
    ProfileInstaller installer(ProfileInstaller::standardEnvironment());
    // A success is not remembered: the next call runs the installer again.
    failedThisRun = installer.run() == ProfileInstaller::Outcome::Failed;
    return !failedThisRun;
}

std::shared_future<bool> KNXCommonMethods::loadFontCache() {
    // The pool stores the job as a copyable function, but a promise can only be moved, so the job
    // shares it through a pointer.
    auto done = std::make_shared<std::promise<bool>>();
    std::shared_future<bool> result = done->get_future().share();
    // Located now, on the calling thread, so the flag lands in the store the caller sees.
    platform::UserDefaults defaults = platform::UserDefaults::standard();
    const QStringList fontDirs = platform::applicationFontDirs();
    QThreadPool::globalInstance()->start([done, defaults, fontDirs]() mutable {
        const bool built = platform::buildFontCache(fontDirs);
        // Stored before the promise is fulfilled, so whoever waits on the future finds the flag
        // already set.
        defaults.setFontConfigHaveCachedFonts(true);
        done->set_value(built);
    });
    return result;
}
