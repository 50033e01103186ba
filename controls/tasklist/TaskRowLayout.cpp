/*
 * Computes the rectangles of a task row's parts once, in the constructor, and answers which of
 * them holds a point. The buttons and pop-ups are placed from the right edge inward, the thumbnail
 * from the left, and the texts get what remains between them. partAt is only a lookup in those
 * rectangles, so moving a part here moves its click area too.
 */
#include "tasklist/TaskRowLayout.h"

namespace tasklist {

namespace {
constexpr int kMargin = 8;
constexpr int kThumbWidth = 128;
constexpr int kThumbHeight = 80;
constexpr int kButton = 24;
constexpr int kPopupWidth = 190;
constexpr int kPopupHeight = 22;
constexpr int kProfilePopupWidth = 160;
} // namespace

TaskRowLayout::TaskRowLayout(const QRect& row) {
    const int top = row.top() + kMargin;
    thumbnail = QRect(row.left() + kMargin, top, kThumbWidth, kThumbHeight);
    const int buttonsLeft = row.right() - kMargin - kButton;
    removeButton = QRect(buttonsLeft, top, kButton, kButton);
    pauseButton = QRect(buttonsLeft, top + kButton + 8, kButton, kButton);
    const int popupLeft = buttonsLeft - kMargin - kPopupWidth;
    audioPopup = QRect(popupLeft, top, kPopupWidth, kPopupHeight);
    subtitlePopup = QRect(popupLeft, top + 28, kPopupWidth, kPopupHeight);
    qualityPopup = QRect(popupLeft, top + 56, kPopupWidth, kPopupHeight);
    // The output profile: its picture (the format button) and its pop-up, left of the tracks.
    const int profileLeft = popupLeft - kMargin - kPopupHeight - 4 - kProfilePopupWidth;
    formatButton = QRect(profileLeft, top, kPopupHeight, kPopupHeight);
    // QRect::right() is the last pixel inside, hence the 1 before the 4 px gap.
    profilePopup = QRect(formatButton.right() + 1 + 4, top, kProfilePopupWidth, kPopupHeight);
    const int textLeft = thumbnail.right() + 1 + 12;
    // A 1000 px row gives 575 - 8 - 148 = 419 px; in rows narrower than 621 px the floor of 40
    // takes over.
    const int textWidth = qMax(40, profileLeft - kMargin - textLeft);
    name = QRect(textLeft, top, textWidth, 20);
    inputInfo = QRect(textLeft, top + 22, textWidth, 18);
    outputInfo = QRect(textLeft, top + 42, textWidth, 18);
    status = QRect(textLeft, top + 62, textWidth, 18);
    // The 14 px bar sits centred in the 18 px status line and, in a wide enough row, leaves 70 px
    // for the percentage.
    progress = QRect(textLeft, top + 64, qMax(20, textWidth - 70), 14);
}

RowPart TaskRowLayout::partAt(const QPoint& point) const {
    if (audioPopup.contains(point))
        return RowPart::AudioPopup;
    if (subtitlePopup.contains(point))
        return RowPart::SubtitlePopup;
    if (qualityPopup.contains(point))
        return RowPart::QualityPopup;
    if (profilePopup.contains(point))
        return RowPart::ProfilePopup;
    if (formatButton.contains(point))
        return RowPart::FormatButton;
    if (pauseButton.contains(point))
        return RowPart::PauseButton;
    if (removeButton.contains(point))
        return RowPart::RemoveButton;
    // Tested last: in a row of 560 px or less the format button reaches over the thumbnail and has
    // to win.
    if (thumbnail.contains(point))
        return RowPart::Thumbnail;
    return RowPart::None;
}

} // namespace tasklist
