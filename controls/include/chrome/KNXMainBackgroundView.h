#pragma once
// A view with the dark top and bottom bars of the application's windows: "topbar_background"
// across the top and "bottombar_background" across the bottom, each stretched to the width.
#include <QImage>
#include <QWidget>

class KNXMainBackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit KNXMainBackgroundView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_top;
    QImage m_bottom;
};
