#pragma once
// Output names of a batch: every task gets a path in the output folder that is neither on disk
// nor taken by an earlier task of the same walk (KNXCommonMethods::uniqueFileAtDirectory, which
// also gives image sequences patterns that never share a frame file).
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class EncodingTask;

namespace converter {

// A free output path for fileName's base with extension, not in taken and not on disk.
QString uniqueOutputPath(const QString& folder, const QString& fileName, const QString& extension,
                         const QStringList& taken);

// Gives every task in order its outputName and outName (by its record's TargetType).
void updateOutputFileNames(const std::vector<std::shared_ptr<EncodingTask>>& tasks,
                           const QString& folder);

} // namespace converter
