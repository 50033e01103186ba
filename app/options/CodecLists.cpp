/*
 * Supplies the codec choices of the option forms and loads them into combo boxes, where the shown
 * text is localized and the codec value travels as item data. The two tables are built on first
 * call and shared by later callers. The fill functions set the selection from a record's value
 * with the box's signals blocked, so loading a record does not look like a user's edit.
 */
#include "CodecLists.h"

#include "Localization.h"

#include <QComboBox>

namespace options {

const std::vector<CodecItem>& videoCodecItems() {
    static const std::vector<CodecItem> items{
        {QStringLiteral("Automatic"), QStringLiteral("auto")},
        {QStringLiteral("H.264"), QStringLiteral("libx264")},
        {QStringLiteral("H.265 / HEVC"), QStringLiteral("libx265")},
        {QStringLiteral("MPEG-4 (Xvid)"), QStringLiteral("libxvid")},
        {QStringLiteral("MPEG-4"), QStringLiteral("mpeg4")},
        {QStringLiteral("MPEG-2"), QStringLiteral("mpeg2video")},
        {QStringLiteral("VP9"), QStringLiteral("libvpx-vp9")},
        {QStringLiteral("Theora"), QStringLiteral("libtheora")},
        {QStringLiteral("WMV"), QStringLiteral("wmv2")},
        {QStringLiteral("H.263"), QStringLiteral("h263")},
        {QStringLiteral("Motion JPEG"), QStringLiteral("mjpeg")},
        {QStringLiteral("ProRes"), QStringLiteral("prores_ks")},
        {QStringLiteral("FFV1"), QStringLiteral("ffv1")},
        {QStringLiteral("GIF"), QStringLiteral("gif")},
    };
    return items;
}

const std::vector<CodecItem>& audioCodecItems() {
    static const std::vector<CodecItem> items{
        {QStringLiteral("Automatic"), QStringLiteral("auto")},
        {QStringLiteral("AAC"), QStringLiteral("aac")},
        {QStringLiteral("MP3"), QStringLiteral("libmp3lame")},
        {QStringLiteral("AC-3"), QStringLiteral("ac3")},
        {QStringLiteral("Opus"), QStringLiteral("libopus")},
        {QStringLiteral("Vorbis"), QStringLiteral("libvorbis")},
        {QStringLiteral("FLAC"), QStringLiteral("flac")},
        {QStringLiteral("ALAC"), QStringLiteral("alac")},
        {QStringLiteral("MP2"), QStringLiteral("mp2")},
        {QStringLiteral("WMA"), QStringLiteral("wmav2")},
        {QStringLiteral("PCM 16-bit"), QStringLiteral("pcm_s16le")},
        {QStringLiteral("PCM 16-bit big-endian"), QStringLiteral("pcm_s16be")},
    };
    return items;
}

// The box is rebuilt at each call, so a value added for an earlier record does not linger.
void fillCodecBox(QComboBox& box, const std::vector<CodecItem>& items, const QString& value) {
    const QSignalBlocker quiet(&box);
    box.clear();
    for (const auto& [text, codec] : items)
        box.addItem(platform::localized(text), codec);
    int index = box.findData(value);
    // With the 14 video items, "libx264" selects index 1, while an unlisted "xyz" is appended and
    // selected at index 14. An empty value that matches no item leaves index -1, nothing selected.
    if (index < 0 && !value.isEmpty()) {
        box.addItem(value, value);
        index = box.count() - 1;
    }
    box.setCurrentIndex(index);
}

// Items are added only to an empty box, so later calls just move the selection.
void fillChannelBox(QComboBox& box, int selected) {
    const QSignalBlocker quiet(&box);
    if (box.count() == 0) {
        box.addItem(platform::localized(QStringLiteral("Original")));
        box.addItem(platform::localized(QStringLiteral("1 (Mono)")));
        box.addItem(platform::localized(QStringLiteral("2 (Stereo)")));
        for (int channels = 3; channels <= 6; ++channels)
            box.addItem(QString::number(channels));
    }
    // Seven items give indexes 0 to 6; a count of 8 or -1 selects nothing.
    box.setCurrentIndex(selected >= 0 && selected < box.count() ? selected : -1);
}

} // namespace options
