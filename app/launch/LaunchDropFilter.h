#pragma once
// Which dropped paths the launch tiles hand on: folders are skipped, extensions compare in lower
// case, and trim, rotation and the player take the first accepted file only.
#include <QStringList>

class QMimeData;

namespace launchdrop {

// The 21 video and 19 audio extensions of the trim and rotation tools (without the dot).
const QStringList& videoExtensions();
const QStringList& audioExtensions();

// Paths that are not folders, in the order given (a path that does not exist is not a folder).
QStringList withoutFolders(const QStringList& paths);
// The first path that is not a folder and whose lower-case extension is in extensions; empty
// when there is none.
QString firstFileWithExtension(const QStringList& paths, const QStringList& extensions);

// The local files of a drag (text/uri-list with file: URLs); empty for any other drag. The
// windows' one reading of drops (droptargets::localPaths).
QStringList localFiles(const QMimeData* mime);

} // namespace launchdrop
