#pragma once
// The filter text of effects: one effect's definition and values become "name=v1:key=v2", and a
// list of effect texts becomes one chain for a video filter option. Numbers are always written
// in the C locale; every text value is escaped for the filter graph.
#include <optional>
#include <string>
#include <vector>

#include "FilterControl.h"
#include "FilterProfile.h"

namespace effecttext {

// The text of an ordinary effect (not the subtitle filter) from its parameters' current values.
// An effect without parameters is its filter name alone. frei0r effects pass their first
// parameter as the plugin name and join the plugin's own parameters with "|".
std::string effectText(const FilterProfile& profile);

// One effect text of the chain, with the filter name that decides how it is joined.
struct ChainPart {
    std::string filterName;
    std::string text;
};

// Joins effect texts with ","; an overlay takes the chain so far as its main input ("[in]" of
// its text becomes "[overlayin]"). Empty texts are left out; no text at all gives nothing.
std::optional<std::string> joinChain(const std::vector<ChainPart>& parts);

// "#rrggbb" of a colour, or nothing when it has no red-green-blue form.
std::optional<std::string> hexadecimalValueOfAnNSColor(const std::optional<RgbColour>& colour);

} // namespace effecttext
