/*
 * Keeps a temporary folder of its own for each object, writes and reads test files there in binary
 * mode so that line ends stay exact, and deletes it at the end.
 */
#include "IniTestFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

IniTestFiles::IniTestFiles() {
    std::string pattern = (fs::temp_directory_path() / "qk-ini-XXXXXX").string();
    // mkdtemp puts the unique name into pattern itself; an empty folder name means that it failed.
    m_folder = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

IniTestFiles::~IniTestFiles() {
    std::error_code ec;
    // The error code version does not report failures by throwing, which a destructor must not do.
    fs::remove_all(m_folder, ec);
}

std::string IniTestFiles::write(const std::string& name, std::string_view contents) const {
    const std::string path = m_folder + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return path;
}

std::string IniTestFiles::read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}
