/*
 * Picks files out of dropped paths by asking the file system about folders and comparing suffixes.
 * Each extension list is built on its first use and then handed out by reference.
 */
#include "LaunchDropFilter.h"

#include <QFileInfo>

namespace launchdrop {

const QStringList& videoExtensions() {
    static const QStringList list = {"avi", "asf", "dv",  "fli",  "flc", "flv", "f4v",
                                     "mp4", "mov", "mpg", "mpeg", "m1v", "m4v", "mkv",
                                     "ogg", "ogv", "ogm", "qt",   "ts",  "wmv", "webm"};
    return list;
}

const QStringList& audioExtensions() {
    static const QStringList list = {"ac3", "aac", "au",  "aiff", "aif", "ape", "amr",
                                     "caf", "cda", "dts", "flac", "mp2", "mp3", "mmf",
                                     "m4a", "ogg", "ram", "wma",  "wav"};
    return list;
}

QStringList withoutFolders(const QStringList& paths) {
    QStringList files;
    for (const QString& path : paths) {
        if (!QFileInfo(path).isDir())
            files << path;
    }
    return files;
}

QString firstFileWithExtension(const QStringList& paths, const QStringList& extensions) {
    for (const QString& path : withoutFolders(paths)) {
        // suffix() is the part after the last dot, so "clip.old.MP4" is compared as "mp4". A name
        // without a dot has an empty suffix, which neither list above contains.
        if (extensions.contains(QFileInfo(path).suffix().toLower()))
            return path;
    }
    return {};
}

} // namespace launchdrop
