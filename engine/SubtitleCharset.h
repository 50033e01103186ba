#pragma once
// The character set of a subtitle file, as the subtitle filter's "charenc" option takes it.
#include <string>

// The MIME name uchardet reports for the whole file ("UTF-8", "WINDOWS-1252", ...); empty when
// the file cannot be read or no character set is recognised.
std::string detectSubtitleCharset(const std::string& path);
