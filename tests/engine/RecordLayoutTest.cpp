// The records that cross the conversion library keep their fixed layouts; these checks fail the
// build when a field moves, grows or changes order.
#include "ConversionOption.h"
#include "TrimPoint.h"
#include "fflib.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

namespace {

// The # operator puts the type and field names into the message, so a failed build names the
// field. The last assertion has no semicolon; each use supplies it.
#define QK_AT(type, field, offset, size)                                                           \
    static_assert(offsetof(type, field) == (offset), #type "." #field " offset");                  \
    static_assert(sizeof(type::field) == (size), #type "." #field " size")

// Standard layout is what gives offsetof a defined meaning, and a trivially copyable record may be
// copied as plain bytes.
static_assert(std::is_standard_layout_v<MediaInfo> && std::is_trivially_copyable_v<MediaInfo>);
// The last checked field ends at 1584 + 4 = 1588; rounding up to the record's 8-byte alignment
// gives 1592.
static_assert(sizeof(MediaInfo) == 1592);
QK_AT(MediaInfo, filename, 0, 1024);
QK_AT(MediaInfo, video_codec, 1024, 100);
QK_AT(MediaInfo, audio_codec, 1124, 100);
// audio_codec ends at 1224, already a multiple of 8, so the 8 bytes up to 1232 are not alignment
// padding. This offset pins their total size, though not what they hold.
QK_AT(MediaInfo, video_framerate, 1232, 8);
QK_AT(MediaInfo, aspectratio, 1240, 8);
QK_AT(MediaInfo, video_bitrate, 1248, 8);
QK_AT(MediaInfo, width, 1256, 4);
QK_AT(MediaInfo, height, 1260, 4);
QK_AT(MediaInfo, audio_bitrate, 1264, 8);
QK_AT(MediaInfo, audio_samplerate, 1272, 8);
QK_AT(MediaInfo, audio_channels, 1280, 4);
// audio_channels ends at 1284, and four bytes of padding bring this 8-byte field to 1288.
QK_AT(MediaInfo, filesize, 1288, 8);
QK_AT(MediaInfo, duration, 1296, 8);
QK_AT(MediaInfo, stream_count, 1312, 4);
QK_AT(MediaInfo, audio_stream_count, 1316, 4);
QK_AT(MediaInfo, video_stream_index, 1320, 4);
// The 260 bytes between 1324 and this offset are held in place only by the offset itself: a change
// of size in between shows up here.
QK_AT(MediaInfo, subtitle_stream_count, 1584, 4);

static_assert(std::is_standard_layout_v<StreamInfo> && std::is_trivially_copyable_v<StreamInfo>);
static_assert(sizeof(StreamInfo) == 656);
QK_AT(StreamInfo, stream_type, 0, 4);
QK_AT(StreamInfo, explain, 4, 512);
// The details close the record: 616 + 40 = 656, the size checked above.
QK_AT(StreamInfo, details, 616, 40);
// Offsets inside the record of the detail variants.
static_assert(offsetof(StreamInfo, details) + offsetof(StreamAudioDetails, audio_language) == 628);
static_assert(sizeof(StreamAudioDetails::audio_language) == 10);
// The video variant starts with three 4-byte values at 616, 620 and 624.
static_assert(offsetof(StreamInfo, details) + offsetof(StreamVideoDetails, video_height) == 616);
static_assert(offsetof(StreamInfo, details) + offsetof(StreamVideoDetails, video_width) == 620);
static_assert(offsetof(StreamInfo, details) + offsetof(StreamVideoDetails, video_framerate) == 624);
static_assert(sizeof(StreamVideoDetails::video_framerate) == 4);
static_assert(offsetof(StreamInfo, details) + offsetof(StreamSubtitleDetails, subtitle_language) ==
              620);
static_assert(sizeof(StreamSubtitleDetails::subtitle_language) == 10);
// Each variant has to fit into the 40 bytes of details; a larger one would reach past the end of
// the record.
static_assert(sizeof(StreamAudioDetails) <= 40 && sizeof(StreamVideoDetails) <= 40 &&
              sizeof(StreamSubtitleDetails) <= 40);

static_assert(std::is_trivially_copyable_v<TrimPoint>);
QK_AT(TrimPoint, automatic, 0, 4);
// The 4-byte field before it is followed by four bytes of padding, because time is aligned to 8; 8
// + 8 gives the 16 bytes below.
QK_AT(TrimPoint, time, 8, 8);
static_assert(sizeof(TrimPoint) == 16);

#undef QK_AT

// ConversionOption: every field in its given order and size, each at the next offset that its
// alignment allows, as a plain C compiler lays it out.
struct FieldPlace {
    size_t offset;
    size_t size;
    size_t alignment;
};

// An array is aligned like its elements, so the macro strips the extents and takes the element
// type's alignment.
#define QK_FIELD(f)                                                                                \
    FieldPlace {                                                                                   \
        offsetof(ConversionOption, f), sizeof(ConversionOption::f),                                \
            alignof(std::remove_all_extents_t<decltype(ConversionOption::f)>)                      \
    }

// The order of this list is part of the check: it has to be the order in which the record declares
// its fields, since each offset is worked out from the entry before.
constexpr FieldPlace kOptionFields[] = {
    QK_FIELD(ProfileCommand),
    QK_FIELD(ProfileIniPath),
    QK_FIELD(QualityName),
    QK_FIELD(ProfileIcon),
    QK_FIELD(FormatName),
    QK_FIELD(FormatHint),
    QK_FIELD(TargetType),
    QK_FIELD(BeforePara),
    QK_FIELD(Para),
    QK_FIELD(PostProcess),
    QK_FIELD(bCanBurn),
    QK_FIELD(BurnType),
    QK_FIELD(bDisableAudio),
    QK_FIELD(bAudioCustomSampleRate),
    QK_FIELD(nAudioCustomSampleRate),
    QK_FIELD(bAudioCustomBitRate),
    QK_FIELD(nSourceAudioBitRate),
    QK_FIELD(nAudioCustomBitRate),
    QK_FIELD(nAudioChannel),
    QK_FIELD(bAudioCustomVolume),
    QK_FIELD(nAudioVolume),
    QK_FIELD(cAudioCodec),
    QK_FIELD(cAudioMap),
    QK_FIELD(cMapAll),
    QK_FIELD(cSubtitlePath),
    QK_FIELD(bDisableVideo),
    QK_FIELD(bVideoHighQuality),
    QK_FIELD(bVideoCustomFrameRate),
    QK_FIELD(nVideoCustomFrameRate),
    QK_FIELD(bVideoCustomBitRate),
    QK_FIELD(nVideoCustomBitRate),
    QK_FIELD(nVideoBitRateLevel),
    QK_FIELD(nVideoBitRateLevel2),
    QK_FIELD(nVideoBitRateLevel3),
    QK_FIELD(nVideoDefaultBitRate),
    QK_FIELD(nSourceHeight),
    QK_FIELD(nSourceWidth),
    QK_FIELD(fSourceFrameRate),
    QK_FIELD(cVideoCodec),
    QK_FIELD(bVideoEnableCrop),
    QK_FIELD(nVideoCropLeft),
    QK_FIELD(nVideoCropRight),
    QK_FIELD(nVideoCropTop),
    QK_FIELD(nVideoCropBottom),
    QK_FIELD(bVideoEnablePad),
    QK_FIELD(nVideoPadLeft),
    QK_FIELD(nVideoPadRight),
    QK_FIELD(nVideoPadTop),
    QK_FIELD(nVideoPadBottom),
    QK_FIELD(nVideoPadColor),
    QK_FIELD(nVideoRiszeOption),
    QK_FIELD(nVideoCustomSizeX),
    QK_FIELD(nVideoCustomSizeY),
    QK_FIELD(nAspect),
    QK_FIELD(bIsCustomPreset),
    QK_FIELD(bIsiTunesSupported),
};

#undef QK_FIELD

// Matched with the list above by position. The sizes are written as plain numbers so that a
// changed field type cannot change both sides of the comparison.
constexpr size_t kOptionSizes[] = {
    256, 256, 256, 256, 128, 128, 20, 1024, 1024, 256, 1, 10, 1, 1, 4, 1, 4, 4, 4,
    1,   4,   20,  10,  10,  256, 1,  1,    1,    4,   1, 4,  4, 4, 4, 4, 4, 4, 4,
    20,  1,   4,   4,   4,   4,   1,  4,    4,    4,   4, 4,  4, 4, 4, 4, 1, 1,
};
// Without equal lengths the loop below could read past the end of the sizes or leave some
// unchecked.
static_assert(std::size(kOptionFields) == std::size(kOptionSizes));

constexpr bool optionFieldsPackedInOrder() {
    size_t next = 0;
    for (size_t i = 0; i < std::size(kOptionFields); ++i) {
        const FieldPlace& f = kOptionFields[i];
        // Rounds next up to a multiple of the alignment: with alignment 4, 5 becomes (5 + 3) / 4 *
        // 4 = 8, and 8 stays 8.
        const size_t aligned = (next + f.alignment - 1) / f.alignment * f.alignment;
        // A field added to the record but not to the list pushes the following ones off their
        // expected offsets, unless it fits into padding.
        if (f.offset != aligned || f.size != kOptionSizes[i]) {
            return false;
        }
        next = f.offset + f.size;
    }
    // The record ends with padding up to its own alignment, so that the elements of an array stay
    // aligned. This also catches growth after the last listed field.
    const size_t recordAlignment = alignof(ConversionOption);
    return sizeof(ConversionOption) ==
           (next + recordAlignment - 1) / recordAlignment * recordAlignment;
}

static_assert(std::is_standard_layout_v<ConversionOption> &&
              std::is_trivially_copyable_v<ConversionOption>);
static_assert(optionFieldsPackedInOrder(), "ConversionOption fields out of order or resized");
// The sizes above count four bytes for a float and one for a flag; this states both assumptions
// openly.
static_assert(sizeof(float) == 4 && sizeof(ConversionOption::bCanBurn) == 1);

} // namespace
