#pragma once
// Reads "label: value" figures from the text the gain programs print.
#include "AnalyzedData.h"

#include <QString>

#include <optional>

namespace normalizer {

// The number after the first occurrence of `label`: the text one character past the label's end
// up to the next line feed (at most 63 characters), read like strtod in the C locale (leading
// blanks skipped, trailing text ignored, no number gives 0). Empty when the label is missing.
std::optional<double> findLabelValue(const QString& text, const QString& label);

// As findLabelValue, with -1.0 for a missing label.
double readLabelValue(const QString& text, const QString& label);

// Why a program that ran measured nothing, from the reason on its "Not measured:" line: too
// short, silent, or (any other text, or no such line) unreadable.
GainAnalysisResult notMeasuredReason(const QString& text);

} // namespace normalizer
