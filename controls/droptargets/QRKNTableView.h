#pragma once
// The tools' file table: files dropped on it go to its owner; other drags are the table's own.
// While files are dragged over it, heightOfDraggedRows says how much room a host may open above
// dropTargetRow; both are reset when the drag ends.
#include <QTableView>

class QRKNTableView : public QTableView {
    Q_OBJECT
public:
    explicit QRKNTableView(QWidget* parent = nullptr);

    qint64 dropTargetRow() const { return m_dropTargetRow; }
    double heightOfDraggedRows() const { return m_heightOfDraggedRows; }

signals:
    void filesDropped(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void resetDragState();

    qint64 m_dropTargetRow = 0;
    double m_heightOfDraggedRows = 0.0;
};
