#pragma once
// Images by name from resources/images: the name as given, else with ".png" added. A null image
// when there is none.
#include <QImage>
#include <QString>

namespace platform {

QImage imageNamed(const QString& name);
// The file imageNamed() would load; empty when there is none.
QString imagePathNamed(const QString& name);

} // namespace platform
