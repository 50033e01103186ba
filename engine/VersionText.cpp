/*
 * Compares dotted version texts from left to right, padding the shorter one with zeros.
 */
#include "VersionText.h"

#include <QStringList>

#include <algorithm>

int compareVersions(const QString& a, const QString& b) {
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    const qsizetype parts = std::max(left.size(), right.size());
    // The first differing part decides: "3.10" against "3.9" stops at 10 > 9 and gives 1.
    for (qsizetype i = 0; i < parts; ++i) {
        const long long x = i < left.size() ? left[i].trimmed().toLongLong() : 0;
        const long long y = i < right.size() ? right[i].trimmed().toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
