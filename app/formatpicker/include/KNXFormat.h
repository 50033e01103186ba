#pragma once
// One format of the picker: a button of a group file, standing for one profile INI file.
#include <QImage>
#include <QString>

struct KNXFormat {
    QImage formatImage;     // the image named by formatImageStr (null when there is none)
    QString formatName;     // display name
    QString formatCommand;  // full path of the profile INI file
    QString formatImageStr; // image name
};
