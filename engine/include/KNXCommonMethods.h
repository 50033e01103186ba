#pragma once
// Shared rules almost every window uses: the default video bit rate, unique output names, time
// texts, blocked input formats, version defaults, temporary paths, the font cache, the data
// folder and settings file, and the per-user profile folder. Called on the GUI thread unless
// noted.
#include <QString>
#include <QStringList>

#include <future>

class KNXCommonMethods {
public:
    // Bit/s: 0 when level1 < 0 or the size is below 1 x 1; otherwise, in float arithmetic,
    // (width * height * level1 + level2 * level2 * 1024 + level3 * 1024) / 1024 * 1000.
    static int GetDefaultBitrate(float level1, int width, int height, float level2, float level3);

    // A path in folder for fileName's base name with extension that neither exists yet nor is
    // in taken (names already given to other tasks of a batch): base, then base1, base2, ...
    // For "jpg" an image-sequence pattern: "folder/base-%d.jpg", then "folder/base-1-%d.jpg",
    // ... (its first frame free on disk). The separator keeps the frames of two bases apart
    // (without it, a%d and a1%d would both write a11.jpg), and every '%' of the folder and the
    // file name is written "%%", so only the frame number is a pattern.
    static QString uniqueFileAtDirectory(const QString& folder, const QString& fileName,
                                         const QString& extension, const QStringList& taken = {});
    // The file an image-sequence pattern writes for frame number; other paths as they are.
    static QString imageSequenceFrame(const QString& pattern, int number);

    // "%2d:%02d:%02d", with milliseconds "%2d:%02d:%02d.%03d" (truncated, not rounded).
    static QString secondsToNSString(double seconds, bool withMillisecond);

    // Lower-case input extensions the converter refuses.
    static QStringList blockedFormats();

    // A free path "Subtitle.<ext>", "Subtitle-1.<ext>", ... in the temporary subtitle folder,
    // which is created when missing. Empty when there is no data folder.
    static QString getTemporySubtitleFilePathWithExt(const QString& extension);

    // The data folder with a trailing "/", and the settings file in it; empty when there is no
    // data folder.
    static QString applicationSupportLocation();
    static QString applicationConfigureFile();

    // Version-dependent user defaults for the running version (appVersion defaults to this
    // build's version).
    static void initializeSettings();
    static void initializeSettings(const QString& appVersion);

    // Installs or upgrades the per-user profile folder from the shipped template. False when
    // that failed; the user has then been told, the old folder is unchanged, and later calls
    // in the same run answer false at once.
    static bool isLastestVersionProfile();

    // Builds the font cache on a background thread. "FontConfigHaveCachedFonts" is set once the
    // attempt has ended, whatever its outcome, so nothing waits for it forever. The future
    // answers whether the cache was built.
    static std::shared_future<bool> loadFontCache();
};
