#pragma once
// The position slider of the player areas: a press moves the value to the pressed point at once
// and drags follow (clamped to the range); every press is told to the delegate first, so a
// timer-driven window holds off while the user drags, and the release is reported too. Drawn
// flat: track, fill, knob.
#include "sliders/FlatSlider.h"

class CreateBFQSliderDelegate;

class CreateBFQSlider : public FlatSlider {
    Q_OBJECT
public:
    explicit CreateBFQSlider(QWidget* parent = nullptr);

    void setDelegate(CreateBFQSliderDelegate* delegate) { m_delegate = delegate; } // not owned
    CreateBFQSliderDelegate* delegate() const { return m_delegate; }
    QSize sizeHint() const override;

protected:
    void pressStarted() override;
    bool reportsRelease() const override { return true; }
    QImage picture() const override;

private:
    CreateBFQSliderDelegate* m_delegate = nullptr;
};
