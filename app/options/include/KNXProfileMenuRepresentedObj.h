#pragma once
// What a profile menu item stands for: the profile's display name, its image name and the full
// path of its profile INI file. Carried as the QAction's data.
#include <QMetaType>
#include <QString>

struct KNXProfileMenuRepresentedObj {
    QString m_nsstrName;
    QString m_nsstrImage;
    QString m_nsstrCommand; // full path of the profile INI
};

Q_DECLARE_METATYPE(KNXProfileMenuRepresentedObj)
