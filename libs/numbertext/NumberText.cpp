/*
 * Converts numbers to and from text with std::from_chars and std::to_chars, which ignore the
 * locale. Both parsers first run the text through withoutPlus(), and failures come back as nullopt
 * or an empty string.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>

namespace numbertext {
namespace {

// std::from_chars skips no blanks and takes no leading '+', so both are removed here. Blanks after
// the plus stay, so "+ 5" fails to parse.
std::string_view withoutPlus(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return {}; // "+-1" is no number
        }
    }
    return text;
}

} // namespace

std::optional<int32_t> parseInt32(std::string_view text) {
    text = withoutPlus(text);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseDouble(std::string_view text) {
    text = withoutPlus(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", which the isfinite test turns away.
    if (error != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string formatInt(int64_t value) {
    char buffer[32] = {};
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string formatFixed(double value, int decimals) {
    // The largest double has 309 digits before the point; with sign and point, 89 decimals still
    // fit. Longer output gives an empty string.
    char buffer[400] = {}; // room for the largest double written without an exponent
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace numbertext
