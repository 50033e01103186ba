#pragma once
// Numbers as text in the C locale, whatever the process locale is: INI values, argument
// vectors and filter text all read and write numbers this way.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numbertext {

// The decimal integer at the start of `text` ("42", "-7", "+3", "12 kbps" -> 12); nullopt when
// the text does not start with one or it does not fit 32 bits.
std::optional<int32_t> parseInt32(std::string_view text);

// The decimal number at the start of `text` ("29.97", "-1e3", "128.9 kbps" -> 128.9), with '.'
// as the decimal point; nullopt when there is none or it is not finite.
std::optional<double> parseDouble(std::string_view text);

// "%d" and "%.<decimals>f" of printf in the C locale.
std::string formatInt(int64_t value);
std::string formatFixed(double value, int decimals);

} // namespace numbertext
