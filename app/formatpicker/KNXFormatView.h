#pragma once
// The picker's background: an opaque dark grey panel.
#include <QWidget>

class KNXFormatView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    static constexpr int kGrey = 73;

protected:
    void paintEvent(QPaintEvent* event) override;
};
