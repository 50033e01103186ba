#pragma once
// Where each part of a task row sits, for a row of a given rectangle: one place for the painter
// and the click tests.
#include <QRect>

namespace tasklist {

enum class RowPart {
    None,
    Thumbnail,
    AudioPopup,
    SubtitlePopup,
    QualityPopup,
    ProfilePopup, // the task's output profile, chosen from the profile menu
    FormatButton, // the profile's picture: opens the output-format sheet
    PauseButton,
    RemoveButton,
};

struct TaskRowLayout {
    static constexpr int kRowHeight = 96;

    explicit TaskRowLayout(const QRect& row);

    QRect thumbnail;
    QRect name;
    QRect inputInfo;
    QRect outputInfo;
    QRect status;
    QRect progress;
    QRect audioPopup;
    QRect subtitlePopup;
    QRect qualityPopup;
    QRect formatButton;
    QRect profilePopup;
    QRect pauseButton;
    QRect removeButton;

    // The clickable part under point, or None.
    RowPart partAt(const QPoint& point) const;
};

} // namespace tasklist
