#pragma once
// Which dropped paths the launch tiles hand on: folders are skipped, extensions compare in lower
// case, and trim, rotation and the player take the first accepted file only.
#include <QStringList>

namespace launchdrop {

// The 21 video and 19 audio extensions of the trim and rotation tools (without the dot).
const QStringList& videoExtensions();
const QStringList& audioExtensions();

// Paths that are not folders, in the order given (a path that does not exist is not a folder).
QStringList withoutFolders(const QStringList& paths);
// The first path that is not a folder and whose lower-case extension is in extensions; empty
// when there is none.
QString firstFileWithExtension(const QStringList& paths, const QStringList& extensions);

} // namespace launchdrop
