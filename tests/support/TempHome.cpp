/*
 * Saves six environment variables, points each at a folder under one temporary root, and puts the
 * old values back on destruction.
 */
#include "TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fixtures {

namespace {
// Tells a variable that was not set from one set to an empty string.
const char* const kUnset = "\x01";
}

TempHome::TempHome() {
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", ""},
        {"XDG_CONFIG_HOME", "/.config"},
        {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CACHE_HOME", "/.cache"},
        {"XDG_STATE_HOME", "/.local/state"},
        {"XDG_RUNTIME_DIR", "/run"},
    };
    for (const auto& [name, suffix] : folders) {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? old : kUnset);
        const std::string value = m_root.path() + suffix;
        fs::create_directories(value);
        if (std::string(name) == "XDG_RUNTIME_DIR")
            fs::permissions(value, fs::perms::owner_all);
        setenv(name, value.c_str(), 1);
    }
}

// This body runs before m_root is destroyed, so the variables stop naming the folder before it is
// deleted.
TempHome::~TempHome() {
    for (const auto& [name, value] : m_saved) {
        if (value == kUnset)
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

} // namespace fixtures
