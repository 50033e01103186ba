/*
 * Decides by file extension whether a path is accepted as video or audio input; the file's content
 * is not looked at. Entries must be lower case and without a dot, because isSupportFormat compares
 * them with a lower-cased suffix.
 */
#include "InputExtensions.h"

#include <QFileInfo>

namespace converter {

const QStringList& videoInputExtensions() {
    static const QStringList list = {
        "3gp",    "3gp2", "3g2",   "3gpp",  "avi", "dat", "divx", "dsm",   "dv",
        "dvr-ms", "fli",  "flc",   "flv",   "f4v", "gif", "ifo",  "mp4",   "mov",
        "mpeg",   "m1v",  "mpeg1", "mpeg2", "m2p", "m2v", "mpv",  "mpeg4", "mod",
        "m2ts",   "mts",  "m4v",   "mxf",   "mkv", "ogv", "ogm",  "oga",   "qt",
        "rmvb",   "rm",   "ram",   "tod",   "ts",  "vob", "wmv",  "webm",  "wtv"};
    return list;
}

// "mod" and "dvr-ms" stand in both lists, so such files are accepted in either view.
const QStringList& audioInputExtensions() {
    static const QStringList list = {"a52", "asf", "ac3", "aac", "au",  "aiff",   "aif",
                                     "ape", "amr", "caf", "cda", "dts", "dvr-ms", "flac",
                                     "m4r", "mp2", "mp3", "mmf", "m2a", "mp1",    "mpa",
                                     "mod", "m4a", "mka", "ogg", "ra",  "wma",    "wav"};
    return list;
}

// View type 0 is video and 1 is audio; another value gives an empty list, which accepts no file.
QStringList inputExtensions(int viewType) {
    if (viewType == 0)
        return videoInputExtensions();
    if (viewType == 1)
        return audioInputExtensions();
    return {};
}

bool isSupportFormat(const QString& path, int viewType) {
    // Only the text after the last dot counts: "Clip.Final.MP4" gives "mp4".
    const QString extension = QFileInfo(path).suffix().toLower();
    return !extension.isEmpty() && inputExtensions(viewType).contains(extension);
}

} // namespace converter
