#pragma once
// INI files written into a temporary folder that is removed with the object.
#include <string>
#include <string_view>

class IniTestFiles {
public:
    IniTestFiles();
    ~IniTestFiles();
    IniTestFiles(const IniTestFiles&) = delete;
    IniTestFiles& operator=(const IniTestFiles&) = delete;

    // Writes `contents` byte for byte to <folder>/<name> and returns the path.
    std::string write(const std::string& name, std::string_view contents) const;
    std::string read(const std::string& path) const;
    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder;
};
