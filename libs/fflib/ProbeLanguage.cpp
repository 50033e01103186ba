#include "ProbeLanguage.h"

#include <array>
#include <utility>

namespace fflib {

namespace {

// The twenty languages whose ISO 639-2 terminology code differs from the bibliographic one.
// MP4 and Matroska writers use either form; the engine's tables are keyed by the second.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kTerminologyToBiblio = {{
    {"bod", "tib"}, {"ces", "cze"}, {"cym", "wel"}, {"deu", "ger"}, {"ell", "gre"},
    {"eus", "baq"}, {"fas", "per"}, {"fra", "fre"}, {"hye", "arm"}, {"isl", "ice"},
    {"kat", "geo"}, {"mkd", "mac"}, {"mri", "mao"}, {"msa", "may"}, {"mya", "bur"},
    {"nld", "dut"}, {"ron", "rum"}, {"slk", "slo"}, {"sqi", "alb"}, {"zho", "chi"},
}};

} // namespace

std::string normalizedLanguageCode(std::string_view tag, size_t maxLength) {
    if (tag.empty() || tag.size() > maxLength)
        return {};
    std::string code;
    code.reserve(tag.size());
    for (char c : tag) {
        if (c >= 'A' && c <= 'Z')
            code.push_back(char(c - 'A' + 'a'));
        else if (c >= 'a' && c <= 'z')
            code.push_back(c);
        else
            return {};
    }
    for (const auto& [terminology, biblio] : kTerminologyToBiblio)
        if (code == terminology)
            return std::string(biblio);
    return code;
}

} // namespace fflib
