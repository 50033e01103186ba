#include "droptargets/QRKDropButton.h"

#include "droptargets/DropPaths.h"

#include <QDropEvent>

QRKDropButton::QRKDropButton(QWidget* parent) : QPushButton(parent) {
    setAcceptDrops(true);
}

void QRKDropButton::dragEnterEvent(QDragEnterEvent* event) {
    droptargets::answerFileDrag(event);
}

void QRKDropButton::dragMoveEvent(QDragMoveEvent* event) {
    droptargets::answerFileDrag(event);
}

void QRKDropButton::dropEvent(QDropEvent* event) {
    const QStringList paths = droptargets::takeFileDrop(event);
    if (!paths.isEmpty())
        emit filesDropped(paths, this);
}
