/*
 * Finds figures in program output by searching for their label, then parses the rest of that line.
 * A missing label stays distinct from a value of 0 in findLabelValue, while readLabelValue folds
 * it into -1.0.
 */
#include "GainOutputReader.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace normalizer {
namespace {

constexpr qsizetype kMaxValueLength = 63;

// Numbers from the programs always use a dot, whatever the application's locale.
double parseCLocale(const QByteArray& text) {
    // Created once and kept for the process; strtod_l takes it directly, so the global locale,
    // which other threads share, is never switched.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return strtod_l(text.constData(), nullptr, cLocale);
}

} // namespace

std::optional<double> findLabelValue(const QString& text, const QString& label) {
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return std::nullopt;
    // For "change: -3.5" and the label "change:", this skips the colon's blank and leaves "-3.5".
    const qsizetype start = at + label.size() + 1; // the blank after the colon
    if (start >= text.size())
        return 0.0;
    QString value = text.mid(start, kMaxValueLength);
    const qsizetype lineEnd = value.indexOf(QLatin1Char('\n'));
    if (lineEnd >= 0)
        value.truncate(lineEnd);
    return parseCLocale(value.toUtf8());
}

double readLabelValue(const QString& text, const QString& label) {
    return findLabelValue(text, label).value_or(-1.0);
}

GainAnalysisResult notMeasuredReason(const QString& text) {
    const QString label = QStringLiteral("Not measured: ");
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return GainAnalysisResult::Unreadable;
    // Matches just the start of the reason, so text following the phrase does not matter.
    const QStringView reason = QStringView(text).mid(at + label.size());
    if (reason.startsWith(u"too short to measure"))
        return GainAnalysisResult::TooShort;
    if (reason.startsWith(u"no audible audio to measure"))
        return GainAnalysisResult::Silent;
    return GainAnalysisResult::Unreadable;
}

} // namespace normalizer
