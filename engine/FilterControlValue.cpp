/*
 * Turns what the user left in an effect control into the parameter's CurrentValue.
 * readControlValue picks a reader by control type, and the reader then picks the FilterValue slot
 * by data type. When a reader returns false, the parameter is as it was before the call. Numbers
 * typed as text go through leadingInteger and leadingReal, which share numberStart and parse with
 * std::from_chars, so the user's locale has no influence. Nothing is kept between calls.
 */
#include "FilterControlValue.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "EffectText.h"

namespace {

// std::from_chars accepts neither leading blanks nor a plus sign, so both are removed first. Just
// one plus goes: "+5" reads as 5, while "++5" still starts with a plus and ends as 0.
std::string_view numberStart(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    return text;
}

// A pop-up title read as a truth value: Y, y, T, t or a digit 1 to 9 after spaces, signs and
// zeros.
bool truthValue(std::string_view text) {
    text = numberStart(text);
    // "-01" is cut down to "1" and counts as true; "00" is used up completely and counts as false.
    while (!text.empty() && (text.front() == '-' || text.front() == '0'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const char c = text.front();
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

int toInteger(double value) {
    // NaN would pass both limit tests below and reach the cast, so it is caught first. Infinity
    // also becomes 0 here, not a limit.
    if (!std::isfinite(value))
        return 0;
    // Casting a double outside the range of int is undefined behaviour, hence the limits before
    // the cast. The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (value >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Stores a number by the parameter's data type; text and point types take no number.
bool storeNumber(FilterParameter& parameter, int integer, double real) {
    switch (parameter.DataType) {
    case kFilterInteger:
        parameter.CurrentValue.integer = integer;
        return true;
    case kFilterByte:
        parameter.CurrentValue.integer = integer & 0xFF;
        return true;
    case kFilterReal:
        parameter.CurrentValue.real = real;
        return true;
    default:
        return false;
    }
}

bool readTextField(const FilterControl& control, FilterParameter& parameter) {
    const std::string text = control.text();
    // A text without a leading number still succeeds and stores 0; byte and point parameters are
    // refused.
    switch (parameter.DataType) {
    case kFilterInteger:
        parameter.CurrentValue.integer = leadingInteger(text);
        return true;
    case kFilterReal:
        parameter.CurrentValue.real = leadingReal(text);
        return true;
    case kFilterText:
        parameter.CurrentValue.text = text;
        return true;
    default:
        return false;
    }
}

bool readValuePopUp(const FilterControl& control, FilterParameter& parameter) {
    const std::string title = control.text();
    switch (parameter.DataType) {
    case kFilterInteger:
        parameter.CurrentValue.integer = leadingInteger(title);
        return true;
    case kFilterReal:
        // The pop-up's titles are read in single precision.
        parameter.CurrentValue.real = static_cast<double>(static_cast<float>(leadingReal(title)));
        return true;
    case kFilterText:
        parameter.CurrentValue.text = title;
        return true;
    case kFilterByte:
        // A byte pop-up is a yes/no choice, so its title is not read as a number: "Yes" and "7"
        // both store 1, "No" and "0" store 0.
        parameter.CurrentValue.integer = truthValue(title) ? 1 : 0;
        return true;
    default:
        return false;
    }
}

bool readFileField(const ControlContext& context, const FilterControl& control,
                   FilterParameter& parameter) {
    const std::string path = control.text();
    if (path.empty()) {
        // The subtitle effect needs no file unless it burns in an external one (mode 1).
        const auto& parameters = context.profile.parameters;
        // The mode comes from the first parameter's CurrentValue, so that parameter has to be read
        // from its control before the file field, or an old mode decides here.
        const bool subtitleWithoutFile = context.profile.FilterName == kSubtitleFilter &&
                                         !parameters.empty() &&
                                         parameters[0].CurrentValue.integer != 1;
        if (!subtitleWithoutFile)
            return false;
    }
    parameter.CurrentValue.text = path;
    return true;
}

bool readPointFields(const ControlContext& context, const FilterControl& xField,
                     FilterParameter& parameter) {
    // The Y field lies two places after the X field, behind the "Y:" label.
    const size_t yIndex = context.index + 2;
    // With the X field at index 4 the Y field is at 6, so at least 7 controls are needed. Testing
    // this before either coordinate is written avoids storing half a point.
    if (yIndex >= context.controls.size() || !context.controls[yIndex])
        return false;
    parameter.CurrentValue.x = leadingReal(xField.text());
    parameter.CurrentValue.y = leadingReal(context.controls[yIndex]->text());
    return true;
}

} // namespace

int leadingInteger(std::string_view text) {
    text = numberStart(text);
    int value = 0;
    // Parsing stops at the first character that does not fit: "12px" gives 12 and "3.7" gives 3. A
    // number too large for int is an error and gives 0, not the limit.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

double leadingReal(std::string_view text) {
    text = numberStart(text);
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    (void)end;
    // std::from_chars also accepts "inf" and "nan", which the finite test turns into 0. "1e3"
    // gives 1000, and "2,5" gives 2 because the comma ends the number.
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

bool readControlValue(const ControlContext& context, FilterParameter& parameter) {
    // The caller must pass an index inside controls whose entry is not null; the control is
    // dereferenced at once.
    const FilterControl& control = *context.controls[context.index];
    switch (parameter.ControlType) {
    case kControlTextField:
        return readTextField(control, parameter);
    case kControlPushButton:
        return true; // a button carries no value
    case kControlValuePopUp:
        return readValuePopUp(control, parameter);
    case kControlSlider:
        // storeNumber would accept a byte too, so the slider's narrower choice of types is
        // enforced here.
        if (parameter.DataType != kFilterInteger && parameter.DataType != kFilterReal)
            return false;
        return storeNumber(parameter, toInteger(control.sliderValue()), control.sliderValue());
    case kControlFileField:
        return readFileField(context, control, parameter);
    case kControlColourWell:
        // A colour without a red-green-blue form keeps the value the parameter had.
        if (auto text = effecttext::hexadecimalValueOfAnNSColor(control.colour()))
            parameter.CurrentValue.text = *text;
        return true;
    case kControlPointFields:
        return readPointFields(context, control, parameter);
    case kControlFontPopUp: {
        // The family name; the text filter finds the font file through fontconfig. No
        // selection keeps the default family.
        const std::string family = control.text();
        if (!family.empty())
            parameter.CurrentValue.text = family;
        return true;
    }
    case kControlFontSizePopUp:
        // The size goes to the integer slot whatever the DataType is, as does the row of a radio
        // matrix.
        parameter.CurrentValue.integer = leadingInteger(control.text());
        return true;
    case kControlRadioMatrix:
        parameter.CurrentValue.integer = control.selectedRow();
        return true;
    case kControlCheckBox: {
        const int ticked = control.isChecked() ? 1 : 0;
        return storeNumber(parameter, ticked, ticked);
    }
    // A parameter without a control, or with an unknown control type, succeeds and keeps its
    // current value.
    default:
        return true;
    }
}
