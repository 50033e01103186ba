#pragma once
// Language tags of probed streams, in the one form the engine's language tables use.
#include <string>
#include <string_view>

namespace fflib {

// The stream's language tag as a lower-case ISO 639-2 bibliographic code ("fre", "ger", "chi"):
// terminology codes ("fra", "deu", "zho") become their bibliographic twins, other tags are only
// lower-cased. Tags that are not plain ASCII letters, or longer than `maxLength`, give "".
std::string normalizedLanguageCode(std::string_view tag, size_t maxLength);

} // namespace fflib
