#pragma once
// The one place where outside text (paths, typed words) becomes part of an FFmpeg filter graph.
// A filter graph reads text at two levels: the graph ("a=x,b=y;[in]c") and each filter's
// options ("key=value:key=value"). Text is quoted for the option level and then escaped for the
// graph level, so no character of it can end an option, a filter or a chain.
#include <string>
#include <string_view>

namespace filtertext {

// Quotes `value` for use as one option value inside a filter's argument list.
std::string quoteOptionValue(std::string_view value);

// Escapes `text` so the graph parser hands it to the filter unchanged.
std::string escapeForGraph(std::string_view text);

// Both levels: the form to write after "key=" when the filter text is part of a whole graph
// (for example "-vf", "-af" or "-filter_complex" arguments).
std::string filterValue(std::string_view value);

} // namespace filtertext
