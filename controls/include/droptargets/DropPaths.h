#pragma once
// What a drop carries: the local files of a text/uri-list (the file manager's drag), as absolute
// paths in the order given. Every drop target of the windows reads drops through these.
#include <QStringList>

class QMimeData;
class QDragMoveEvent;
class QDropEvent;

namespace droptargets {

// True when the data names at least one local file.
bool carriesFiles(const QMimeData* data);
// The local files named, decoded from their file:// form; remote URLs are left out.
QStringList localPaths(const QMimeData* data);

// Offers the copy action for file drags and no action otherwise (drag enter and move).
void answerFileDrag(QDragMoveEvent* event);
// The files of a drop, accepting it with the copy action; empty (and the drop ignored) when it
// carries none.
QStringList takeFileDrop(QDropEvent* event);

} // namespace droptargets
