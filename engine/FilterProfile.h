#pragma once
// An effect (or the subtitle filter) as described by its definition INI file.
#include <cstdint>
#include <string>
#include <vector>

#include "FilterParameter.h"

// The filter name of the subtitle effect, whose text is built apart from the other effects'.
inline constexpr char kSubtitleFilter[] = "subtitles";

struct FilterProfile {
    std::string FilterName; // the filter that opens the effect's text
    std::string ShowName;
    int32_t ParameterNumber = 0;
    std::vector<FilterParameter> parameters; // empty when ParameterNumber is below 1
};

// The most parameters the effects window can lay out, and the most entries of a value set.
inline constexpr int32_t kMaxFilterParameters = 16;
inline constexpr int32_t kMaxFilterValueSetSize = 256;

// Fills `profile` from section `section` of the definition file `iniPath`. Keys the file lacks
// leave their fields as they were, so a missing file gives an effect without parameters and
// with an empty filter name. A definition with more parameters (or value set entries) than
// the limits above is refused: the refusal is logged with the file name, the profile keeps its
// names but no parameters (ParameterNumber 0), and false comes back.
bool LoadFilterProfile(const std::string& section, FilterProfile& profile,
                       const std::string& iniPath);
