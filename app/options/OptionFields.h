#pragma once
// The one table between the option record and the user-defaults keys the option controls are
// bound to: for each mirrored field its key, its kind and the tag of the text field that edits
// it (0 for fields edited by check boxes, radio groups or nothing).
#include "ConversionOption.h"

#include <cstdint>
#include <span>
#include <variant>

namespace options {

// Text-field tags of the option forms.
enum FieldTag : int {
    kTagCustomFrameRate = 4100,
    kTagOriginalBitRate = 4200,
    kTagCustomBitRate = 4300,
    kTagBitRateLevel = 4400,
    kTagBitRateLevel2 = 4500,
    kTagBitRateLevel3 = 4600,
    kTagSampleRate = 5100,
    kTagAudioBitRate = 5200,
    kTagVolume = 5300,
    kTagCustomWidth = 6100,
    kTagCustomHeight = 6200,
    kTagCropLeft = 7100,
    kTagCropRight = 7200,
    kTagCropTop = 7300,
    kTagCropBottom = 7400,
    kTagPadLeft = 7500,
    kTagPadRight = 7600,
    kTagPadTop = 7700,
    kTagPadBottom = 7800,
};

enum class FieldRole {
    Plain,
    Level,          // one of the three bit-rate levels: saved only with advanced bit rate on
    TruncatedFloat, // a float key for an integer field (the typed audio bit rate)
};

using FieldPointer = std::variant<uint8_t ConversionOption::*, int32_t ConversionOption::*,
                                  float ConversionOption::*>;

struct OptionField {
    const char* key;
    FieldPointer field;
    int tag;
    FieldRole role = FieldRole::Plain;
};

// Every mirrored field but the codecs, the channel count, the pad colour, the quality name and
// the custom-preset flag, which the forms keep as copies of their own.
std::span<const OptionField> optionFields();
// The entry of a text-field tag; null for an unknown tag.
const OptionField* fieldForTag(int tag);
// Tags whose value is a decimal number with a fraction (the others are integers).
bool isFloatTag(int tag);
// Tags after which the default video bit rate is computed again.
bool recomputesBitRate(int tag);

} // namespace options
