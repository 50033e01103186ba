#include "QRKDragOrDropImageView.h"

#include "droptargets/DropPaths.h"

#include <QDropEvent>
#include <QMouseEvent>

QRKDragOrDropImageView::QRKDragOrDropImageView(QWidget* parent) : QLabel(parent) {
    setAcceptDrops(true);
}

void QRKDragOrDropImageView::dragEnterEvent(QDragEnterEvent* event) {
    droptargets::answerFileDrag(event);
}

void QRKDragOrDropImageView::dragMoveEvent(QDragMoveEvent* event) {
    droptargets::answerFileDrag(event);
}

void QRKDragOrDropImageView::dropEvent(QDropEvent* event) {
    const QStringList paths = droptargets::takeFileDrop(event);
    if (!paths.isEmpty())
        emit filesDropped(paths);
}
