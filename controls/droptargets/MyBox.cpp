#include "droptargets/MyBox.h"

#include "droptargets/DropPaths.h"

#include <QDropEvent>

MyBox::MyBox(QWidget* parent) : QFrame(parent) {
    setAcceptDrops(true);
}

void MyBox::dragEnterEvent(QDragEnterEvent* event) {
    droptargets::answerFileDrag(event);
}

void MyBox::dragMoveEvent(QDragMoveEvent* event) {
    droptargets::answerFileDrag(event);
}

void MyBox::dropEvent(QDropEvent* event) {
    const QStringList paths = droptargets::takeFileDrop(event);
    if (!paths.isEmpty())
        emit filesDropped(paths);
}
