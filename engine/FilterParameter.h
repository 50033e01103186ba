#pragma once
// One parameter of an effect definition: how it is labelled, which control edits it, and how its
// value is written into the effect's filter text.
#include <cstdint>
#include <string>
#include <vector>

// Kinds of value a parameter holds (the definition file's "DataType").
enum FilterDataType : int32_t {
    kFilterInteger = 0,
    kFilterReal = 1,
    kFilterText = 2,
    kFilterByte = 3,  // an integer of which only the low byte counts
    kFilterPoint = 4, // x and y
};

// Controls the effects window builds for a parameter (the definition file's "ControlType").
enum FilterControlType : int32_t {
    kControlTextField = 0,
    kControlPushButton = 1,
    kControlNone = 2,
    kControlValuePopUp = 3,
    kControlSlider = 4,
    kControlFileField = 5,
    kControlColourWell = 6,
    kControlPointFields = 7,
    kControlFontPopUp = 8,
    kControlFontSizePopUp = 9,
    kControlRadioMatrix = 10,
    kControlCheckBox = 11,
};

// A value slot. Which member counts follows the parameter's DataType; the others stay zero.
struct FilterValue {
    int32_t integer = 0; // integer, and byte (0..255)
    double real = 0.0;
    std::string text;
    double x = 0.0;
    double y = 0.0;

    bool operator==(const FilterValue&) const = default;
};

struct FilterParameter {
    std::string ParameterName; // label shown before the control
    bool IsKeyValue = false;   // written as key=value; otherwise the bare value
    std::string Key;
    int32_t DataType = kFilterInteger;
    int32_t ControlType = kControlTextField;
    FilterValue DefaultValue;
    FilterValue CurrentValue; // the value the filter text uses; starts as the default
    int32_t Selectable = 0;
    int32_t NeedExplain = 0;
    int32_t ValueSetSize = 0;
    std::vector<FilterValue> Values;   // the value set, typed by DataType
    std::vector<std::string> Explains; // labels of the value set, with NeedExplain only
    int32_t HasRange = 0;
    int32_t MinValue = 0; // slider range
    int32_t MaxValue = 0;
    int32_t ControlTag = 0; // tag of the control built for the parameter
};
