#pragma once
// The converter's task list: one painted row per task of its model (TaskRowRoles), in list
// order. A click on empty space opens the context menu, a double click asks to play, the Delete
// key asks to remove the selection, files dropped as text/uri-list are offered to the owner.
#include "TaskRowLayout.h"

#include <QListView>

namespace tasklist {
class TaskRowDelegate;
}

class MyCollectionView : public QListView {
    Q_OBJECT
public:
    explicit MyCollectionView(QWidget* parent = nullptr);

    tasklist::TaskRowDelegate* rowDelegate() const { return m_delegate; }
    // Drops are accepted only while enabled (the owner switches them off during a run).
    void setAcceptsFileDrops(bool accepts) { m_acceptsFileDrops = accepts; }

signals:
    void contextMenuRequested(QPoint globalPos);
    void playRequested();
    void deleteRequested();
    void filesDropped(const QStringList& paths);
    void rowPartClicked(int row, tasklist::RowPart part, QPoint globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    tasklist::TaskRowDelegate* m_delegate = nullptr;
    bool m_acceptsFileDrops = true;
};
