#include "EffectCatalogue.h"

#include <array>

#include "libini.h"

namespace {

bool readText(const std::string& file, const std::string& section, const char* key,
              std::string& value) {
    std::array<char, 1024> buffer{};
    if (SearchCfgString(file.c_str(), section.c_str(), key, buffer.data(), buffer.size()) < 1)
        return false;
    value = buffer.data();
    return true;
}

} // namespace

std::vector<std::shared_ptr<VideoFilter>> loadEffectCatalogue(const std::string& filterProfileDir) {
    std::vector<std::shared_ptr<VideoFilter>> catalogue;
    const std::string listFile = filterProfileDir + "/filters.ini";
    int count = 0;
    if (SearchCfg(listFile.c_str(), "Filters", "filters_number", &count, kIniCount) != 1)
        return catalogue;

    for (int i = 1; i <= count; ++i) {
        const std::string section = "filter" + std::to_string(i);
        std::string name;
        std::string iniFile;
        if (!readText(listFile, section, "name", name) ||
            !readText(listFile, section, "inifile", iniFile))
            continue;
        auto profile = std::make_unique<FilterProfile>();
        LoadFilterProfile(name, *profile, filterProfileDir + "/" + iniFile);
        catalogue.push_back(std::make_shared<VideoFilter>(name, std::move(profile)));
    }
    return catalogue;
}
