/*
 * Splits drags by content: those with local files are answered here and reported through
 * filesDropped, the others go to QTableView's own handlers.
 */
#include "QRKNTableView.h"

#include "droptargets/DropPaths.h"

#include <QDropEvent>
#include <QHeaderView>

QRKNTableView::QRKNTableView(QWidget* parent) : QTableView(parent) {
    setAcceptDrops(true);
    // A scroll area gets its drag events through the viewport, so that must accept drops too.
    viewport()->setAcceptDrops(true);
}

void QRKNTableView::dragEnterEvent(QDragEnterEvent* event) {
    if (!droptargets::carriesFiles(event->mimeData())) {
        QTableView::dragEnterEvent(event);
        return;
    }
    m_heightOfDraggedRows = verticalHeader()->defaultSectionSize();
    droptargets::answerFileDrag(event);
}

void QRKNTableView::dragMoveEvent(QDragMoveEvent* event) {
    if (!droptargets::carriesFiles(event->mimeData())) {
        QTableView::dragMoveEvent(event);
        return;
    }
    droptargets::answerFileDrag(event);
}

void QRKNTableView::dragLeaveEvent(QDragLeaveEvent* event) {
    resetDragState();
    QTableView::dragLeaveEvent(event);
}

void QRKNTableView::dropEvent(QDropEvent* event) {
    // Reset before the signal, so a slot already finds the table without drag state.
    resetDragState();
    if (!droptargets::carriesFiles(event->mimeData())) {
        QTableView::dropEvent(event);
        return;
    }
    const QStringList paths = droptargets::takeFileDrop(event);
    emit filesDropped(paths);
}

void QRKNTableView::resetDragState() {
    m_dropTargetRow = -1;
    m_heightOfDraggedRows = 0.0;
    // Lays the rows out again, now that the dragged height is back to zero.
    doItemsLayout();
}
