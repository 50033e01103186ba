#include "FilterText.h"

namespace filtertext {

std::string quoteOptionValue(std::string_view value) {
    // Inside single quotes everything is literal except the quote itself, which is written as
    // close-quote, escaped quote, open-quote.
    std::string out = "'";
    for (char c : value) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
    return out;
}

std::string escapeForGraph(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
        case '\\':
        case '\'':
        case '[':
        case ']':
        case ',':
        case ';':
            out += '\\';
            [[fallthrough]];
        default:
            out += c;
        }
    }
    return out;
}

std::string filterValue(std::string_view value) {
    return escapeForGraph(quoteOptionValue(value));
}

} // namespace filtertext
