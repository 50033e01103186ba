#pragma once
// How a task row looks when it is selected or not: the one style function behind every row's
// background, text colours and info icons.
#include <QColor>
#include <QString>

namespace tasklist {

struct RowStyle {
    QString backgroundImage; // "filelist_bkgnd_selected" / "filelist_bkgnd_normal"
    QColor background;       // drawn when the image is missing
    QColor text;             // secondary texts
    QColor title;            // the file name
    QString formatIcon;      // "filelist_format[_white]"
    QString sizeIcon;        // "filelist_size[_white]"
    QString resolutionIcon;  // "filelist_resolution[_white]"
    QString durationIcon;    // "filelist_duration[_white]"
};

RowStyle rowStyle(bool selected);

} // namespace tasklist
