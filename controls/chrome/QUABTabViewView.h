#pragma once
// A plain panel in the edit window's dark blue-grey (49, 51, 56).
#include <QWidget>

class QUABTabViewView : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kBackground = 0xff313338; // 49, 51, 56

    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
