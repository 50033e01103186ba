#pragma once
// The input extensions the converter's drop targets accept, by the window's view type
// (0 video conversion, 1 audio conversion; other types have no list).
#include <QString>
#include <QStringList>

namespace converter {

const QStringList& videoInputExtensions(); // 45 entries
const QStringList& audioInputExtensions(); // 28 entries
// The list of a view type; empty for a type without one.
QStringList inputExtensions(int viewType);
// The lower-cased extension of path is in the view type's list; false without a list.
bool isSupportFormat(const QString& path, int viewType);

} // namespace converter
