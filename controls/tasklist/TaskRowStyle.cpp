/*
 * Picks the images, colours and icon names for a row from its selected state alone. Nothing is
 * loaded here: the delegate looks the background up by name and falls back to the colour. Selected
 * rows get light text to stand out on a dark ground.
 */
#include "TaskRowStyle.h"

namespace tasklist {

RowStyle rowStyle(bool selected) {
    const QString suffix = selected ? QStringLiteral("_white") : QString();
    RowStyle style;
    style.backgroundImage = selected ? QStringLiteral("filelist_bkgnd_selected")
                                     : QStringLiteral("filelist_bkgnd_normal");
    style.background = selected ? QColor(58, 110, 165) : QColor(245, 245, 247);
    // 0.9333 is 238 of 255, a shade below the white title; 0.2 is 51.
    style.text = selected
                     ? QColor::fromRgbF(0.9333333333333333, 0.9333333333333333, 0.9333333333333333)
                     : QColor::fromRgbF(0.2, 0.2, 0.2);
    style.title = selected ? QColor(Qt::white) : QColor(Qt::black);
    style.formatIcon = QStringLiteral("filelist_format") + suffix;
    style.sizeIcon = QStringLiteral("filelist_size") + suffix;
    style.resolutionIcon = QStringLiteral("filelist_resolution") + suffix;
    style.durationIcon = QStringLiteral("filelist_duration") + suffix;
    return style;
}

} // namespace tasklist
