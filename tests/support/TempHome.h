#pragma once
// Points HOME and the XDG folders at a fresh temporary directory for the lifetime of the object,
// so tests never read or write the real home folder. Restores the previous values afterwards.
#include "TempDir.h"

#include <string>
#include <utility>
#include <vector>

namespace fixtures {

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& path() const { return m_root.path(); }

private:
    TempDir m_root{"qk-home"};
    std::vector<std::pair<std::string, std::string>> m_saved; // name, value ("\x01" = unset)
};

} // namespace fixtures
