/*
 * Pins down how a number is read from program output: find the first occurrence of the label, skip
 * one character, then parse what follows up to a line feed or 63 characters. A table of texts runs
 * through readLabelValue, which gives -1 for a missing label and 0 for a label without a number.
 * The last test uses findLabelValue, whose empty optional keeps a missing label apart from a real
 * -1.
 */
#include "GainOutputReader.h"

#include <gtest/gtest.h>

using normalizer::findLabelValue;
using normalizer::readLabelValue;

namespace {

struct LabelCase {
    const char* name;
    QString text;
    QString label;
    double expected;
};

// gtest finds this through the argument's type, so it must stay in the namespace of LabelCase.
// Failures then print the case name instead of raw bytes.
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelReading : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelReading, ReadsTheValueAfterTheFirstLabel) {
    EXPECT_DOUBLE_EQ(readLabelValue(GetParam().text, GetParam().label), GetParam().expected);
}

const QString k60Blanks = QString(60, QLatin1Char(' '));

// The character after the label is dropped whatever it is, so "sllPeakValue:30000" loses its 3 and
// reads 0000. Case names become part of the test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, LabelReading,
    testing::Values(
        LabelCase{"first_occurrence_counts", "a change: 1.5\nb change: 7\n", "change:", 1.5},
        LabelCase{"label_inside_a_longer_line",
                  "Recommended \"Track\" dB change: -2.140000\nRecommended \"Track\" mp3 gain "
                  "change: -1\n",
                  "change:", -2.14},
        LabelCase{"missing_label", "nothing here\n", "change:", -1.0},
        LabelCase{"empty_text", "", "change:", -1.0},
        LabelCase{"trailing_text_ignored", "change: 3.25 dB\n", "change:", 3.25},
        LabelCase{"leading_blanks_skipped", "change:    -4.5\n", "change:", -4.5},
        LabelCase{"no_number_is_zero", "change: none\n", "change:", 0.0},
        LabelCase{"label_at_end_of_text", "change:", "change:", 0.0},
        LabelCase{"value_without_line_feed", "change: 12.5", "change:", 12.5},
        LabelCase{"value_stops_at_line_feed", "change: \n42\n", "change:", 0.0},
        // 63 characters after the blank: 60 blanks and "123" of "12345".
        LabelCase{"value_capped_at_63_characters", "change: " + k60Blanks + "12345\n",
                  "change:", 123.0},
        LabelCase{"quoted_label", "Recommended \"Track\" mp3 gain change: 4\n",
                  "Recommended \"Track\" mp3 gain change:", 4.0},
        LabelCase{"no_blank_after_colon_eats_a_digit", "sllPeakValue:30000\n",
                  "sllPeakValue:", 0.0}),
    [](const testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

TEST(LabelReading, MissingLabelIsDistinguishableFromMinusOne) {
    EXPECT_FALSE(findLabelValue("x\n", "sllPeakValue:").has_value());
    // An empty optional does not equal -1.0, so this passes only when the label was found.
    EXPECT_EQ(findLabelValue("sllPeakValue: -1\n", "sllPeakValue:"), -1.0);
}

} // namespace
