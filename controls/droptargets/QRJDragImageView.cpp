#include "droptargets/QRJDragImageView.h"

#include "droptargets/DropPaths.h"

#include <QDropEvent>
#include <QMouseEvent>

QRJDragImageView::QRJDragImageView(QWidget* parent) : QLabel(parent) {
    setAcceptDrops(true);
}

void QRJDragImageView::dragEnterEvent(QDragEnterEvent* event) {
    droptargets::answerFileDrag(event);
}

void QRJDragImageView::dragMoveEvent(QDragMoveEvent* event) {
    droptargets::answerFileDrag(event);
}

void QRJDragImageView::dropEvent(QDropEvent* event) {
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    const QStringList paths = droptargets::takeFileDrop(event);
    if (!paths.isEmpty())
        emit filesDropped(paths, this);
}

void QRJDragImageView::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    emit clicked(this);
}
