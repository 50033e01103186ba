/*
 * Lays the formats out as one row of equal cells and moves it through the horizontal scroll bar,
 * which is hidden but still holds the position and its limits. Paging, item scrolling and the
 * wheel set the bar's value without checking the ends, because the bar clamps it.
 */
#include "KNXFormatSelectScrollView.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

KNXFormatSelectScrollView::KNXFormatSelectScrollView(QWidget* parent) : QListView(parent) {
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The bar has to count in pixels, since the page step, the wheel step and the item offsets are
    // pixel values.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setWordWrap(true);
    setIconSize({64, 64});
    setGridSize({112, 100});
    setFrameShape(QFrame::NoFrame);
    setDragEnabled(false);
}

void KNXFormatSelectScrollView::scrollFormat(int tag) {
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() + (tag == 1 ? kPageStep : -kPageStep));
}

void KNXFormatSelectScrollView::scrollToItem(const QModelIndex& index) {
    if (!index.isValid())
        return;
    // Carries out a pending layout now; otherwise the bar could still have the range of the former
    // contents and clamp the new value. Row 5 then goes to 5 * 112 = 560, or to the end of a
    // shorter row.
    executeDelayedItemsLayout();
    // Items sit centred in equal grid cells of the one row: the cell's edge is the item's.
    horizontalScrollBar()->setValue(index.row() * gridSize().width());
}

int KNXFormatSelectScrollView::scrollOffset() const {
    return horizontalScrollBar()->value();
}

void KNXFormatSelectScrollView::wheelEvent(QWheelEvent* event) {
    // The row only scrolls sideways, so the vertical wheel moves it too (down = later formats).
    const QPoint angle = event->angleDelta();
    // A usual wheel notch is 120 angle units. At 3 lines per notch, one notch down (-120) moves
    // the row 120 * 3 / 120 * 20 = 60 pixels towards the end.
    const double lines = QApplication::wheelScrollLines() / 120.0;
    const double dx = -angle.x() * lines * kWheelStep;
    const double dy = -angle.y() * lines * kWheelStep;
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() + static_cast<int>(dx + dy));
    event->accept();
}
