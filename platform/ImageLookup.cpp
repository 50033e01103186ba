#include "ImageLookup.h"

#include "Paths.h"

#include <QFileInfo>

namespace platform {

QString imagePathNamed(const QString& name) {
    // A name is a file name, never a path: nothing outside the images folder is reachable.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return {};
    const QString folder = resourcesDir() + QStringLiteral("/images/");
    for (const QString& candidate : {name, name + QStringLiteral(".png")}) {
        const QFileInfo info(folder + candidate);
        if (info.isFile())
            return info.filePath();
    }
    return {};
}

QImage imageNamed(const QString& name) {
    const QString path = imagePathNamed(name);
    return path.isEmpty() ? QImage() : QImage(path);
}

} // namespace platform
