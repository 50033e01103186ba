/*
 * Decides from a path's extension alone whether the player takes it; the file itself is not looked
 * at.
 */
#include "MediaPlayerFormats.h"

#include <QFileInfo>

const QStringList& playableExtensions() {
    // Built on the first call and shared by later ones. Entries must be lower case, since
    // isSupportFormat lowers only the path's suffix.
    static const QStringList extensions = {
        "3gp",  "3gp2", "3g2",   "3gpp", "a52",  "avi",   "asf",   "ac3", "aac", "au",  "aiff",
        "aif",  "ape",  "amr",   "caf",  "cda",  "dat",   "divx",  "dsm", "dv",  "dts", "dvr-ms",
        "flac", "fli",  "flc",   "flv",  "f4v",  "gif",   "ifo",   "m4r", "mp2", "mp3", "mmf",
        "mp4",  "mov",  "mpg",   "mpeg", "m1v",  "mpeg1", "mpeg2", "m2a", "mp1", "m2p", "m2v",
        "mpv",  "mpa",  "mpeg4", "mod",  "m2ts", "mts",   "m4v",   "m4a", "mxf", "mkv", "mka",
        "ogg",  "ogv",  "ogm",   "oga",  "qt",   "rmvb",  "rm",    "ra",  "ram", "tod", "ts",
        "vob",  "wma",  "wav",   "wmv",  "webm", "wtv"};
    return extensions;
}

bool isSupportFormat(const QString& path) {
    // suffix() is the text after the last dot, so "clip.final.MP4" gives "mp4".
    return playableExtensions().contains(QFileInfo(path).suffix().toLower());
}
