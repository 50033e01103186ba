#pragma once
// The name the input is opened by.
#include <string>

namespace qkplayer {

// A local path is opened as "file:" + path, so that text in it ("concat:", "subfile,,") can
// never select another protocol; "pipe:" and URLs with "://" stay as they are.
std::string playerInputName(const std::string& name);

} // namespace qkplayer
