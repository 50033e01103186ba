/*
 * Shows the task rows and turns mouse, key and drop input into signals, leaving the action to
 * whoever is connected. The row delegate paints and hit-tests the rows; its partClicked passes
 * through here so that the row is made current before the signal goes on. File drops skip the list
 * view's own drop handling and are accepted only while m_acceptsFileDrops is set.
 */
#include "tasklist/MyCollectionView.h"

#include "TaskRowDelegate.h"
#include "droptargets/DropPaths.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

MyCollectionView::MyCollectionView(QWidget* parent) : QListView(parent) {
    m_delegate = new tasklist::TaskRowDelegate(this);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Qt then measures one row for all, which holds because the delegate's sizeHint gives every
    // row the same height.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    setMouseTracking(true);
    connect(m_delegate, &tasklist::TaskRowDelegate::partClicked, this,
            [this](int row, tasklist::RowPart part, QPoint global) {
                // A row's control first makes its row the only selected one.
                if (model())
                    setCurrentIndex(model()->index(row, 0));
                emit rowPartClicked(row, part, global);
            });
}

void MyCollectionView::mousePressEvent(QMouseEvent* event) {
    QListView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid())
        emit contextMenuRequested(event->globalPosition().toPoint());
}

void MyCollectionView::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    emit playRequested();
}

void MyCollectionView::contextMenuEvent(QContextMenuEvent* event) {
    // The row under the pointer becomes current first, so a menu built from the current index acts
    // on it.
    const QModelIndex hit = indexAt(event->pos());
    if (hit.isValid())
        setCurrentIndex(hit);
    emit contextMenuRequested(event->globalPos());
}

void MyCollectionView::keyReleaseEvent(QKeyEvent* event) {
    QListView::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Delete)
        emit deleteRequested();
}

// The base class would judge the drag by the model's MIME types, so it is not called.
void MyCollectionView::dragEnterEvent(QDragEnterEvent* event) {
    if (m_acceptsFileDrops && droptargets::carriesFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MyCollectionView::dragMoveEvent(QDragMoveEvent* event) {
    if (m_acceptsFileDrops && droptargets::carriesFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MyCollectionView::dropEvent(QDropEvent* event) {
    const QStringList paths = droptargets::localPaths(event->mimeData());
    // A drag accepted on entry can still be refused here if no local path comes out of it.
    if (!m_acceptsFileDrops || paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
}
