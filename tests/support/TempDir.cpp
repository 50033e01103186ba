/*
 * Makes a uniquely named folder on construction and deletes its whole tree on destruction,
 * ignoring errors.
 */
#include "TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace fixtures {

TempDir::TempDir(const std::string& prefix) {
    std::string safePrefix = prefix;
    std::replace(safePrefix.begin(), safePrefix.end(), '/', '_');
    // mkdtemp replaces the six X's in place, so it needs a writable buffer; m_path stays empty on
    // failure.
    std::string pattern = (fs::temp_directory_path() / (safePrefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()))
        m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!m_path.empty())
        fs::remove_all(m_path, ec);
}

std::string TempDir::file(const std::string& name) const {
    return (fs::path(m_path) / name).string();
}

} // namespace fixtures
