#pragma once
// Version texts such as "3.7.1", compared numerically part by part ("3.10" > "3.9"; a missing
// part counts as 0, so "3.7" == "3.7.0"). A part that is not a number counts as 0.
#include <QString>

// Negative, zero or positive as a is below, equal to or above b.
int compareVersions(const QString& a, const QString& b);
