#pragma once
// Paints one task row from the model's TaskRowRoles (thumbnail, names, durations, sizes, output
// texts, the audio, subtitle, quality and profile pop-ups, the format button, status, progress,
// pause and remove buttons) and turns clicks on its parts into signals. Holds no data of its own.
#include "tasklist/TaskRowLayout.h"

#include <QStyledItemDelegate>

namespace tasklist {

class TaskRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TaskRowDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    // A part of a row was clicked; globalPos is where a pop-up menu should open.
    void partClicked(int row, tasklist::RowPart part, QPoint globalPos);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintPopup(QPainter& painter, const QRect& rect, const QString& text, bool enabled) const;
    void paintFormatButton(QPainter& painter, const QRect& rect, const QImage& image,
                           bool enabled) const;
};

} // namespace tasklist
