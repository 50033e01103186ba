#pragma once
// Told by the position slider that the user pressed it, so a window that moves the slider from a
// timer holds off while the user drags (it clears its flag in the slider's action).
class CreateBFQSliderDelegate {
public:
    virtual ~CreateBFQSliderDelegate() = default;
    virtual void setBMouseDown(bool down) = 0;
};
