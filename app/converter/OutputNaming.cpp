/*
 * Assigns output paths to a batch in task order, feeding the paths already given out back into the
 * search for a free name.
 */
#include "OutputNaming.h"

#include "EncodingTask.h"
#include "KNXCommonMethods.h"

namespace converter {

QString uniqueOutputPath(const QString& folder, const QString& fileName, const QString& extension,
                         const QStringList& taken) {
    return KNXCommonMethods::uniqueFileAtDirectory(folder, fileName, extension, taken);
}

void updateOutputFileNames(const std::vector<std::shared_ptr<EncodingTask>>& tasks,
                           const QString& folder) {
    // Catches clashes the disk cannot show yet: when two tasks are both named "clip", the second
    // finds the first one's path here and gets another.
    QStringList taken;
    for (const auto& task : tasks) {
        const QString extension = QString::fromUtf8(task->outputOption()->TargetType);
        const QString path = uniqueOutputPath(folder, task->name(), extension, taken);
        taken.append(path);
        task->setOutputName(path);
        task->setOutName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    }
}

} // namespace converter
