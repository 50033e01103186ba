/*
 * Moves option values between a record, the defaults keys the controls are bound to, and a few
 * members for what the field table leaves out. load() spreads a record over keys and members,
 * storeFieldText() and setPadColor() change them one at a time, and save() gathers them into a
 * record together with the codec and channel choices passed in. Input is checked in
 * storeFieldText() before it reaches a key, as save() copies the keys without checking them.
 * recomputeDefaultBitRate() builds on save(), so it changes the record it is given.
 */
#include "OptionFormModel.h"

#include "KNXCommonMethods.h"
#include "OptionFields.h"
#include "UserDefaultsKeys.h"

#include <cstring>
#include <type_traits>

namespace options {

namespace {

namespace keys = platform::defaults_keys;

// The pane flavour swaps these two: load() shows the hardware name as the software one and save()
// turns it back. The dialog flavour keeps names as they are.
constexpr char kHardwareH264[] = "h264_videotoolbox";
constexpr char kSoftwareH264[] = "libx264";
constexpr int kMinimumCroppedSide = 2; // pixels a crop must leave of each side of the picture

template <size_t N> void copyText(char (&destination)[N], const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // The size is in UTF-8 bytes and one more is needed for the terminating zero, so an array of
    // 32 takes at most 31. A longer name leaves the destination as it was.
    if (bytes.size() >= static_cast<qsizetype>(N))
        return; // a codec name that does not fit is not cut into another name
    std::memcpy(destination, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
}

bool isCropTag(int tag) {
    // The range tests rely on the four crop tags, and likewise the four pad tags, having no other
    // tag between them.
    return tag >= kTagCropLeft && tag <= kTagCropBottom;
}
bool isPadTag(int tag) {
    return tag >= kTagPadLeft && tag <= kTagPadBottom;
}

} // namespace

OptionFormModel::OptionFormModel(Flavour flavour, platform::UserDefaults defaults)
    : m_flavour(flavour), m_defaults(std::move(defaults)) {}

QString OptionFormModel::openingPadColorText(int rgb) {
    // Eight digits with a leading zero byte, unlike the six written by setPadColor: 0x102030 gives
    // 0x00102030 here. Only m_nColor is saved, so the difference stays in the text key.
    return QString::asprintf("0x00%02x%02x%02x", (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

QColor OptionFormModel::padQColor() const {
    return QColor((m_nColor >> 16) & 0xff, (m_nColor >> 8) & 0xff, m_nColor & 0xff);
}

void OptionFormModel::load(const ConversionOption& record) {
    for (const OptionField& entry : optionFields()) {
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(record.*member)>;
                // The field's type picks the kind of key: bytes become flags, on only for the
                // value 1, floats stay floats, and integers stay integers except for the
                // TruncatedFloat role.
                if constexpr (std::is_same_v<T, uint8_t>)
                    m_defaults.setOptionFlag(entry.key, record.*member == 1);
                else if constexpr (std::is_same_v<T, float>)
                    m_defaults.setOptionFloat(entry.key, record.*member);
                else if (entry.role == FieldRole::TruncatedFloat)
                    m_defaults.setOptionFloat(entry.key, static_cast<float>(record.*member));
                else
                    m_defaults.setOptionInt(entry.key, record.*member);
            },
            entry.field);
    }
    // Every load starts with advanced bit rate off, so save() leaves the record's levels alone
    // until the user turns it on.
    m_defaults.setOptionFlag(keys::kOptAdvBitRate, false);

    m_strVideoCodec = QString::fromUtf8(record.cVideoCodec);
    if (m_flavour == Flavour::Pane && m_strVideoCodec == QLatin1String(kHardwareH264))
        m_strVideoCodec = QLatin1String(kSoftwareH264);
    m_strAudioCodec = QString::fromUtf8(record.cAudioCodec);
    m_channelIndex = record.nAudioChannel;
    m_nColor = record.nVideoPadColor;
    m_defaults.setOptionText(keys::kOptPadColor, openingPadColorText(m_nColor));
    m_strProfileName = QString::fromUtf8(record.QualityName);
    m_defaults.setOptionText(keys::kOptProfileName, m_strProfileName);
    m_bIsCustomPreset = record.bIsCustomPreset == 1;
    m_defaults.setOptionFlag(keys::kOptIsCustomPreset, m_bIsCustomPreset);
}

void OptionFormModel::save(ConversionOption& record, const FormChoices& choices) const {
    const bool advanced = m_defaults.optionFlag(keys::kOptAdvBitRate);
    for (const OptionField& entry : optionFields()) {
        // Skipped levels keep the values already in the record, even if their keys hold something
        // else.
        if (entry.role == FieldRole::Level && !advanced)
            continue;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<T, uint8_t>)
                    record.*member = m_defaults.optionFlag(entry.key) ? 1 : 0;
                else if constexpr (std::is_same_v<T, float>)
                    record.*member = m_defaults.optionFloat(entry.key);
                else if (entry.role == FieldRole::TruncatedFloat)
                    record.*member = static_cast<int32_t>(m_defaults.optionFloat(entry.key));
                else
                    record.*member = m_defaults.optionInt(entry.key);
            },
            entry.field);
    }

    // Nothing chosen falls back to the first codec offered, so an empty choice does not blank the
    // record while the list has entries.
    QString video = choices.videoCodec.isEmpty() ? choices.firstVideoCodec : choices.videoCodec;
    if (m_flavour == Flavour::Pane && video == QLatin1String(kSoftwareH264))
        video = QLatin1String(kHardwareH264);
    copyText(record.cVideoCodec, video);
    copyText(record.cAudioCodec,
             choices.audioCodec.isEmpty() ? choices.firstAudioCodec : choices.audioCodec);
    // A channel list without a selection reports a negative index, which is stored as the first
    // entry.
    record.nAudioChannel = choices.channelIndex >= 0 ? choices.channelIndex : 0;
    record.nVideoPadColor = m_nColor;
    record.bIsCustomPreset = m_bIsCustomPreset ? 1 : 0;
}

StoreResult OptionFormModel::checkCrop(int left, int right, int top, int bottom, int width,
                                       int height) {
    if (left < 0 || right < 0 || top < 0 || bottom < 0)
        return StoreResult::RefusedNegative;
    // In 64 bits: four typed values may together pass the int range.
    if (width > 0 && int64_t{width} - left - right < kMinimumCroppedSide)
        return StoreResult::RefusedOutOfPicture;
    if (height > 0 && int64_t{height} - top - bottom < kMinimumCroppedSide)
        return StoreResult::RefusedOutOfPicture;
    return StoreResult::Stored;
}

// A refused value leaves its key unchanged, so the caller can show the stored value again. Text
// that is no number counts as 0, and 12.7 in an integer field becomes 12.
StoreResult OptionFormModel::storeFieldText(int tag, const QString& text,
                                            const ConversionOption& working) {
    const OptionField* entry = fieldForTag(tag);
    if (!entry)
        return StoreResult::Ignored;
    const QString trimmed = text.trimmed();
    if (isFloatTag(tag)) {
        m_defaults.setOptionFloat(entry->key, trimmed.toFloat());
    } else {
        const int value = static_cast<int>(trimmed.toDouble());
        if (isPadTag(tag) && value < 0)
            return StoreResult::RefusedNegative;
        if (isCropTag(tag)) {
            // The new value is judged together with the other three sides, which come from the
            // keys because they may hold edits not yet in the record.
            int sides[4] = {m_defaults.optionInt(keys::kOptCropLeft),
                            m_defaults.optionInt(keys::kOptCropRight),
                            m_defaults.optionInt(keys::kOptCropTop),
                            m_defaults.optionInt(keys::kOptCropBottom)};
            // The crop tags are 100 apart in the order left, right, top, bottom: 7300 gives (7300
            // - 7100) / 100 = 2, the top side.
            sides[(tag - kTagCropLeft) / 100] = value;
            const StoreResult check = checkCrop(sides[0], sides[1], sides[2], sides[3],
                                                working.nSourceWidth, working.nSourceHeight);
            if (check != StoreResult::Stored)
                return check;
        }
        m_defaults.setOptionInt(entry->key, value);
    }
    return recomputesBitRate(tag) ? StoreResult::StoredRecompute : StoreResult::Stored;
}

void OptionFormModel::setPadColor(const QColor& colour) {
    // Each component runs from 0 to 1 and is cut, not rounded: red 1, green 0.5 and blue 0 give
    // 255, 127 and 0, so the text is 0xff7f00.
    const int red = static_cast<int>(colour.redF() * 255);
    const int green = static_cast<int>(colour.greenF() * 255);
    const int blue = static_cast<int>(colour.blueF() * 255);
    m_defaults.setOptionText(keys::kOptPadColor,
                             QString::asprintf("0x%02x%02x%02x", red, green, blue));
    // Same byte order as padQColor() unpacks; this number, not the text, is what save() writes.
    m_nColor = red << 16 | green << 8 | blue;
}

int OptionFormModel::recomputeDefaultBitRate(ConversionOption& record, const FormChoices& choices) {
    // The typed levels and sizes are still only in the keys, so they must reach the record before
    // the output size is taken from it.
    save(record, choices);
    int width = 0;
    int height = 0;
    GetOptionOutputSize(&width, &height, &record);
    const int kbps = KNXCommonMethods::GetDefaultBitrate(record.nVideoBitRateLevel, width, height,
                                                         record.nVideoBitRateLevel2,
                                                         record.nVideoBitRateLevel3) /
                     1000;
    // Key and record are both updated; with the record alone, the next save() would copy the old
    // rate back from the key.
    m_defaults.setOptionInt(keys::kOptOriginalBitRate, kbps);
    record.nVideoDefaultBitRate = kbps;
    return kbps;
}

} // namespace options
