#pragma once
// The picker's icon list: one row of format buttons scrolled sideways by the page buttons and
// the wheel, without scroll bars.
#include <QListView>

class KNXFormatSelectScrollView : public QListView {
    Q_OBJECT
public:
    explicit KNXFormatSelectScrollView(QWidget* parent = nullptr);

    static constexpr int kPageStep = 480; // pixels per page button press
    static constexpr int kWheelStep = 20; // pixels per wheel line

    // Scrolls one page towards the start (tag 0) or the end (tag 1).
    void scrollFormat(int tag);
    // Puts the item's left edge at the left edge of the visible row, as far as the row allows.
    void scrollToItem(const QModelIndex& index);
    int scrollOffset() const;

protected:
    void wheelEvent(QWheelEvent* event) override;
};
