#pragma once
// The volume and fade slider: like the position slider (the value jumps to the press and follows
// drags) with a round knob; a disabled one ignores presses and fills in a muted colour.
#include "sliders/FlatSlider.h"

class CreateBFQVolumeSlider : public FlatSlider {
    Q_OBJECT
public:
    explicit CreateBFQVolumeSlider(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    bool followsPointer() const override { return isEnabled(); }
    QImage picture() const override;
};
