#pragma once
// What the media player opens: 72 extensions, compared in lower case.
#include <QString>
#include <QStringList>

const QStringList& playableExtensions();
// The path's lower-cased extension is one of them.
bool isSupportFormat(const QString& path);
