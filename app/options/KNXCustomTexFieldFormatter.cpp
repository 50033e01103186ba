/*
 * Checks one edit of a digit field and, where it can, trims it to fit instead of refusing it.
 * validate() rebuilds the edit by comparing the new text with m_lastAccepted, hands it to
 * isPartialStringValid(), and stores the accepted or corrected text as the base for the next
 * comparison. The checks run in the order digits, length, the 59 limit, delegate.
 */
#include "KNXCustomTexFieldFormatter.h"

namespace {
const QString kNotANumber = QString::fromUtf8("不是数字");
constexpr int kLargestTwoDigitValue = 59; // minutes and seconds
} // namespace

KNXCustomTexFieldFormatter::KNXCustomTexFieldFormatter(QObject* parent) : QValidator(parent) {}

bool KNXCustomTexFieldFormatter::isPartialStringValid(const QString& proposed, int cursor,
                                                      const QString& original, int selectionStart,
                                                      int selectionLength, QString* corrected,
                                                      int* correctedCursor) const {
    m_error.clear();
    const int insertedLength = cursor - selectionStart;
    const QString inserted =
        insertedLength > 0 ? proposed.mid(selectionStart, insertedLength) : QString();
    // Only the inserted characters are looked at, so a deletion passes this step.
    for (const QChar c : inserted) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            m_error = kNotANumber;
            return false;
        }
    }
    if (m_maxLength > 0 && proposed.size() > m_maxLength) {
        // keep is the maximum length minus the old tail: with maximum 4, pasting 78 after the 1 of
        // 123 gives 17823, keep 2 and the corrected text 1723.
        if (selectionStart + selectionLength < original.size()) {
            // Typed inside the text: keep what fits of the new part and the rest of the old.
            const int keep =
                m_maxLength + selectionStart + selectionLength - static_cast<int>(original.size());
            if (keep >= 0 && corrected && correctedCursor) {
                *corrected = proposed.left(keep) + original.mid(selectionStart + selectionLength);
                *correctedCursor = keep;
            }
        }
        return false;
    }
    // An empty text converts to 0 and passes, so the field can be cleared.
    if (m_maxLength == 2 && proposed.toInt() > kLargestTwoDigitValue)
        return false;
    return !m_judge || m_judge(proposed);
}

QValidator::State KNXCustomTexFieldFormatter::validate(QString& input, int& pos) const {
    // QLineEdit hands the proposed text and cursor only; the edit is taken as typed at the
    // cursor, replacing nothing, of the last accepted text.
    const QString original = m_lastAccepted;
    const int inserted = static_cast<int>(input.size() - original.size());
    const int start = inserted >= 0 ? pos - inserted : pos;
    const int replaced = inserted >= 0 ? 0 : -inserted;
    QString corrected;
    int correctedCursor = -1;
    if (isPartialStringValid(input, pos, original, start, replaced, &corrected, &correctedCursor)) {
        m_lastAccepted = input;
        return Acceptable;
    }
    if (correctedCursor >= 0) {
        input = corrected;
        pos = correctedCursor;
        // The base must be the corrected text the field now shows, or the next edit's length
        // difference would be wrong.
        m_lastAccepted = input;
        return Acceptable;
    }
    return Invalid;
}
