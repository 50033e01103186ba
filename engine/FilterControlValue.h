#pragma once
// Reading one control of the effects window back into its parameter's current value, by the
// parameter's control type and data type.
#include <memory>
#include <string_view>
#include <vector>

#include "FilterControl.h"
#include "FilterProfile.h"

struct ControlContext {
    const FilterProfile& profile;                                // the effect being read
    const std::vector<std::shared_ptr<FilterControl>>& controls; // its controls, building order
    size_t index; // the control tagged for the parameter
};

// Takes the value of controls[index] into parameter.CurrentValue. False when the control gives
// no usable value for the parameter (the effect then has no text).
bool readControlValue(const ControlContext& context, FilterParameter& parameter);

// Leading numbers of a text as a text field reads them: spaces skipped, trailing characters
// ignored, 0 when the text does not start with a number. Always the C locale.
int leadingInteger(std::string_view text);
double leadingReal(std::string_view text);
