#pragma once
// The position slider of the player areas: a press moves the value to the pressed point at once
// and drags follow (clamped to the range); every press is told to the delegate first, so a
// timer-driven window holds off while the user drags. Drawn flat: track, fill, knob.
#include <QAbstractSlider>

class CreateBFQSliderDelegate;

class CreateBFQSlider : public QAbstractSlider {
    Q_OBJECT
public:
    explicit CreateBFQSlider(QWidget* parent = nullptr);

    void setDelegate(CreateBFQSliderDelegate* delegate) { m_delegate = delegate; } // not owned
    CreateBFQSliderDelegate* delegate() const { return m_delegate; }
    bool isMouseDown() const { return m_isMouseDown; }
    QSize sizeHint() const override;

signals:
    // The control's action: the user moved the value (a press, each drag step, the release).
    void userMoved(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void mouseDragged(double x);

    bool m_isMouseDown = false;
    CreateBFQSliderDelegate* m_delegate = nullptr;
};
