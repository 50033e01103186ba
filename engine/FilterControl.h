#pragma once
// What the effect model needs from a control the effects window built for a parameter. The
// window wraps its widgets in this interface; the model reads values back through it and never
// sees a widget.
#include <optional>
#include <string>

// A colour as red, green and blue from 0 to 1.
struct RgbColour {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

class FilterControl {
public:
    virtual ~FilterControl() = default;

    // The tag that links the control to its parameter (FilterParameter::ControlTag).
    virtual int tag() const = 0;
    // Text fields and file fields: their text; pop-ups: the title of the selected item.
    virtual std::string text() const { return {}; }
    // Sliders: the knob's value.
    virtual double sliderValue() const { return 0.0; }
    // Radio matrices: the row of the selected cell, from 0.
    virtual int selectedRow() const { return 0; }
    // Check boxes: whether the box is ticked.
    virtual bool isChecked() const { return false; }
    // Colour wells: the colour, or nothing when it has no red-green-blue form.
    virtual std::optional<RgbColour> colour() const { return std::nullopt; }
};
