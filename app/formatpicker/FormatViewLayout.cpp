/*
 * Describes the four view types in a table, computes the category buttons' frames from it and
 * swaps two group files in the profile folder to match.
 */
#include "FormatViewLayout.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>

namespace {

const QString kVideoFormats = QStringLiteral("wizard-videoFormat.ini");
const QString kAudioFormats = QStringLiteral("wizard-audioFormat.ini");

} // namespace

std::optional<FormatViewLayout> formatViewLayout(int type) {
    // Indexed directly by the view type, so the rows must stay in the order of FormatViewType's
    // values.
    static const std::array<FormatViewLayout, 4> layouts{{
        {true, 165, kVideoFormats, kAudioFormats}, // video conversion
        {false, 409, kAudioFormats, QString()},    // audio conversion
        {true, 43, kVideoFormats, kAudioFormats},  // video merge
        {false, 409, kAudioFormats, QString()},    // audio merge
    }};
    if (type < 0 || type >= static_cast<int>(layouts.size()))
        return std::nullopt;
    return layouts[static_cast<size_t>(type)];
}

QRect toTopLeft(const QRect& bottomLeftFrame, int parentHeight) {
    // A category button with its lower edge at 116 and a height of 32 in a picker 160 high gets y
    // = 160 - 116 - 32 = 12.
    return {bottomLeftFrame.x(), parentHeight - bottomLeftFrame.y() - bottomLeftFrame.height(),
            bottomLeftFrame.width(), bottomLeftFrame.height()};
}

QRect categoryButtonFrame(int tag, const FormatViewLayout& layout, int pickerHeight) {
    const int bottom = kCategoryButtonBottom;
    const int height = kCategoryButtonSize.height();
    // Keeps 3 pixels to button 1 and at least 4 to the left edge. With button1X 165 the width is
    // 158, with 43 it is 36, both at x 4; with 409 the full 160 fit, at x 246.
    if (tag == 0) {
        // The favourites sit left of button 1 in whatever room the view type leaves there.
        const int width = std::min(kCategoryButtonSize.width(), layout.button1X - 3 - 4);
        const int x = layout.button1X - 3 - width;
        return toTopLeft({x, bottom, std::max(width, 0), height}, pickerHeight);
    }
    // Button 3 with button1X 165 lands at 165 + 2 * 163 = 491; the step leaves 3 pixels between
    // buttons 160 wide.
    const int x = layout.button1X + (tag - 1) * kCategoryStep;
    return toTopLeft({x, bottom, kCategoryButtonSize.width(), height}, pickerHeight);
}

void installGroupFiles(const QString& profileDir, const FormatViewLayout& layout) {
    if (!QDir(profileDir).exists())
        return;
    const QString group2 = profileDir + QStringLiteral("/wizard2.ini");
    const QString group5 = profileDir + QStringLiteral("/wizard5.ini");
    // QFile::copy does not overwrite an existing file, so the old one has to go first. If the copy
    // then fails, the group has no file and readFormats returns nothing for it.
    QFile::remove(group2);
    QFile::copy(profileDir + QLatin1Char('/') + layout.group2Source, group2);
    QFile::remove(group5);
    if (!layout.group5Source.isEmpty())
        QFile::copy(profileDir + QLatin1Char('/') + layout.group5Source, group5);
}
