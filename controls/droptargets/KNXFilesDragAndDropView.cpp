#include "KNXFilesDragAndDropView.h"

#include "droptargets/DropPaths.h"

#include <QDropEvent>

KNXFilesDragAndDropView::KNXFilesDragAndDropView(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
}

void KNXFilesDragAndDropView::dragEnterEvent(QDragEnterEvent* event) {
    droptargets::answerFileDrag(event);
}

void KNXFilesDragAndDropView::dragMoveEvent(QDragMoveEvent* event) {
    droptargets::answerFileDrag(event);
}

void KNXFilesDragAndDropView::dropEvent(QDropEvent* event) {
    const QStringList paths = droptargets::takeFileDrop(event);
    if (!paths.isEmpty())
        emit filesDropped(paths);
}
