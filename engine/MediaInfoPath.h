#pragma once
// Puts the path of the file to probe at the start of a MediaInfo record, as the conversion
// library expects it.
#include "fflib.h"

#include <string>

// Writes the UTF-8 path, NUL-terminated, into info.filename. A path that does not fit is
// refused (false, the record untouched) rather than cut to another file's name.
bool setMediaInfoPath(MediaInfo& info, const std::string& utf8Path);
