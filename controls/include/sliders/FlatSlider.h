#pragma once
// What the position and volume sliders share: a left press moves the value to the pressed point at
// once and drags follow (clamped to the range), each step reported as userMoved; the picture is
// drawn off-screen by the slider and copied onto the widget here.
#include <QAbstractSlider>
#include <QImage>

class FlatSlider : public QAbstractSlider {
    Q_OBJECT
public:
    bool isMouseDown() const { return m_isMouseDown; }

signals:
    // The control's action: the user moved the value.
    void userMoved(int value);

protected:
    explicit FlatSlider(QWidget* parent);

    // Whether presses and drags move the value now; a slider that answers no ignores them.
    virtual bool followsPointer() const { return true; }
    // A left press the slider follows, told before the value moves.
    virtual void pressStarted() {}
    // Whether the release is reported as one more userMoved.
    virtual bool reportsRelease() const { return false; }
    // The whole control's picture at its current size and value.
    virtual QImage picture() const = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void mouseDragged(double x);

    bool m_isMouseDown = false;
};
