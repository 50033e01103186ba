#pragma once
// The rows' display-only progress bar: a grey rounded track with the filled part over it.
// paintProgressBar is the one drawing, used by the bar widget and by the task row painter.
#include <QColor>
#include <QWidget>

class QPainter;

namespace tasklist {
// Track and fill inside rect (the track is inset 6 px left and 20 px right, 6 px high).
void paintProgressBar(QPainter& painter, const QRect& rect, int value, int maximum,
                      const QColor& fill);
} // namespace tasklist

class MyClass : public QWidget {
    Q_OBJECT
public:
    explicit MyClass(QWidget* parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum);
    QColor leftColor() const { return m_leftColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_value = 0;
    int m_maximum = 100;
    QColor m_leftColor{QColor::fromRgbF(0.94140625, 0.0, 0.546875)};
};
