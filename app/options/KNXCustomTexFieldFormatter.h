#pragma once
// The digit-only field check of the trim panel's time fields, as a validator: only digits may
// be typed, a text longer than the maximum length is corrected (the part before the cursor cut
// so the text fits) or refused, a two-digit field refuses values above 59, and finally the
// delegate judges the text.
#include <QString>
#include <QValidator>

#include <functional>

class KNXCustomTexFieldFormatter : public QValidator {
    Q_OBJECT
public:
    // Judges a complete proposed text; true accepts it.
    using Judge = std::function<bool(const QString& text)>;

    explicit KNXCustomTexFieldFormatter(QObject* parent = nullptr);

    void setMaximumLength(int length) { m_maxLength = length; }
    int maximumLength() const { return m_maxLength; }
    void setDelegate(Judge judge) { m_judge = std::move(judge); }

    // The reason of the last refusal ("不是数字" for a non-digit); empty after an acceptance.
    const QString& errorDescription() const { return m_error; }

    // The check of one edit: `original` with its selection (start, length) before the edit,
    // `proposed` after it with the cursor at `cursor`. Returns whether the edit is taken; when a
    // corrected text replaces it, *corrected and *correctedCursor receive it (edit refused).
    bool isPartialStringValid(const QString& proposed, int cursor, const QString& original,
                              int selectionStart, int selectionLength, QString* corrected,
                              int* correctedCursor) const;

    // QValidator: checks `input` against the text of the last accepted state.
    State validate(QString& input, int& pos) const override;

private:
    int m_maxLength = 0;
    Judge m_judge;
    mutable QString m_error;        // reason of the last refusal
    mutable QString m_lastAccepted; // the text validate() compares the next edit with
};
