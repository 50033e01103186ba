#include "droptargets/MyImageView.h"

#include "droptargets/DropPaths.h"

#include <QDropEvent>
#include <QMouseEvent>

MyImageView::MyImageView(QWidget* parent) : QLabel(parent) {
    setAcceptDrops(true);
}

void MyImageView::dragEnterEvent(QDragEnterEvent* event) {
    droptargets::answerFileDrag(event);
}

void MyImageView::dragMoveEvent(QDragMoveEvent* event) {
    droptargets::answerFileDrag(event);
}

void MyImageView::dropEvent(QDropEvent* event) {
    if (m_isBusy && m_isBusy()) {
        event->ignore();
        return;
    }
    const QStringList paths = droptargets::takeFileDrop(event);
    if (!paths.isEmpty())
        emit filesDropped(paths);
}
