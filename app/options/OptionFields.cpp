/*
 * Ties each mirrored record field to its defaults key and text field, so that loading, saving and
 * typed input share one table. The form model walks optionFields() to copy whole records and uses
 * fieldForTag() to find the key of a single edited field. The two tag tests then tell it how to
 * parse the text and whether the default bit rate has to follow.
 */
#include "OptionFields.h"

#include "UserDefaultsKeys.h"

#include <array>

namespace options {

namespace {

namespace keys = platform::defaults_keys;
using O = ConversionOption;

// The size must equal the number of entries: a larger one would compile and leave entries with a
// null key that load() and save() would pass on. The member pointer's type selects how a key is
// read and written, so a new field needs only its line here.
const std::array<OptionField, 31> kFields{{
    {keys::kOptDisableVideo, &O::bDisableVideo, 0},
    {keys::kOptHighQuality, &O::bVideoHighQuality, 0},
    {keys::kOptFrameRate, &O::bVideoCustomFrameRate, 0},
    {keys::kOptCustomFrameRate, &O::nVideoCustomFrameRate, kTagCustomFrameRate},
    {keys::kOptBitRate, &O::bVideoCustomBitRate, 0},
    {keys::kOptOriginalBitRate, &O::nVideoDefaultBitRate, kTagOriginalBitRate},
    {keys::kOptCustomBitRate, &O::nVideoCustomBitRate, kTagCustomBitRate},
    {keys::kOptVideoBitRateLevel, &O::nVideoBitRateLevel, kTagBitRateLevel, FieldRole::Level},
    {keys::kOptVideoBitRateLevel2, &O::nVideoBitRateLevel2, kTagBitRateLevel2, FieldRole::Level},
    {keys::kOptVideoBitRateLevel3, &O::nVideoBitRateLevel3, kTagBitRateLevel3, FieldRole::Level},
    {keys::kOptDisableAudio, &O::bDisableAudio, 0},
    {keys::kOptOptionSampleRate, &O::bAudioCustomSampleRate, 0},
    {keys::kOptAudioCustomSampleRate, &O::nAudioCustomSampleRate, kTagSampleRate},
    {keys::kOptOptionBitRate, &O::bAudioCustomBitRate, 0},
    {keys::kOptAudioCustomBitRate, &O::nAudioCustomBitRate, kTagAudioBitRate,
     FieldRole::TruncatedFloat},
    {keys::kOptAudioCustomVolume, &O::bAudioCustomVolume, 0},
    {keys::kOptAudioVolume, &O::nAudioVolume, kTagVolume},
    {keys::kOptOptionResize, &O::nVideoRiszeOption, 0},
    {keys::kOptOptionAspect, &O::nAspect, 0},
    {keys::kOptCustomWidth, &O::nVideoCustomSizeX, kTagCustomWidth},
    {keys::kOptCustomHeight, &O::nVideoCustomSizeY, kTagCustomHeight},
    {keys::kOptEnableCrop, &O::bVideoEnableCrop, 0},
    {keys::kOptCropLeft, &O::nVideoCropLeft, kTagCropLeft},
    {keys::kOptCropRight, &O::nVideoCropRight, kTagCropRight},
    {keys::kOptCropTop, &O::nVideoCropTop, kTagCropTop},
    {keys::kOptCropBottom, &O::nVideoCropBottom, kTagCropBottom},
    {keys::kOptEnablePad, &O::bVideoEnablePad, 0},
    {keys::kOptPadLeft, &O::nVideoPadLeft, kTagPadLeft},
    {keys::kOptPadRight, &O::nVideoPadRight, kTagPadRight},
    {keys::kOptPadTop, &O::nVideoPadTop, kTagPadTop},
    {keys::kOptPadBottom, &O::nVideoPadBottom, kTagPadBottom},
}};

} // namespace

std::span<const OptionField> optionFields() {
    return kFields;
}

const OptionField* fieldForTag(int tag) {
    // Tag 0 is shared by every entry without a text field; searching for it would return the first
    // of them, the disable-video flag.
    if (tag <= 0)
        return nullptr;
    for (const OptionField& entry : optionFields()) {
        if (entry.tag == tag)
            return &entry;
    }
    return nullptr;
}

bool isFloatTag(int tag) {
    // The audio bit rate is listed although its record field is an integer, because its key holds
    // a float: 127.5 stays in the key and is saved as 127.
    return tag == kTagCustomFrameRate || tag == kTagBitRateLevel || tag == kTagBitRateLevel2 ||
           tag == kTagBitRateLevel3 || tag == kTagAudioBitRate;
}

bool recomputesBitRate(int tag) {
    // The custom width and height count because the default rate is computed from the output size
    // as well as the levels.
    return tag == kTagBitRateLevel || tag == kTagBitRateLevel2 || tag == kTagBitRateLevel3 ||
           tag == kTagCustomWidth || tag == kTagCustomHeight;
}

} // namespace options
