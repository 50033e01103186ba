#pragma once
// The effect catalogue: every effect the list file "filters.ini" names, each loaded from its own
// definition file, in list order.
#include <memory>
#include <string>
#include <vector>

#include "VideoFilter.h"

// Loads the catalogue from the effect definition folder (the resources' "filter_profile").
// An entry of the list that lacks "name" or "inifile" is skipped; a missing list gives none.
std::vector<std::shared_ptr<VideoFilter>> loadEffectCatalogue(const std::string& filterProfileDir);
