#pragma once
// The dark scroll bar of the converter's task list: a slot of grey 17 and a knob of grey 68
// with corners of radius 4, narrowed to leave a margin. No knob while the list is empty
// (bEmpty, set by the list) or when it would be shorter than 18 px.
#include <QScrollBar>

class LXScroller : public QScrollBar {
    Q_OBJECT
public:
    static constexpr int kSlotGrey = 17;
    static constexpr int kKnobGrey = 68;
    static constexpr int kMinimumKnobLength = 18;

    explicit LXScroller(QWidget* parent = nullptr);

    bool bEmpty() const { return m_bEmpty; }
    void setBEmpty(bool empty);
    // The knob as drawn; empty when no knob is drawn.
    QRect knobRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bEmpty = true;
};
