#pragma once
// The volume and fade slider: like the position slider (the value jumps to the press and follows
// drags) with a round knob; a disabled one ignores presses and fills in a muted colour.
#include <QAbstractSlider>

class CreateBFQVolumeSlider : public QAbstractSlider {
    Q_OBJECT
public:
    explicit CreateBFQVolumeSlider(QWidget* parent = nullptr);

    bool isMouseDown() const { return m_isMouseDown; }
    QSize sizeHint() const override;

signals:
    // The control's action: the user moved the value.
    void userMoved(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void mouseDragged(double x);

    bool m_isMouseDown = false;
};
