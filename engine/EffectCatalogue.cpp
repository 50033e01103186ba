/*
 * Builds the list of effects from a count and numbered sections in one INI file, where each
 * section names a second file holding the effect's definition. A section yields an effect only
 * when both of its texts are found and its definition loads, so the result can be shorter than the
 * count.
 */
#include "EffectCatalogue.h"

#include <array>

#include "IniFile.h"

namespace {

bool readText(const ini::IniFile& list, const std::string& section, const char* key,
              std::string& value) {
    std::array<char, 1024> buffer{};
    if (list.readText(section, key, buffer.data(), buffer.size()) != ini::kReadFound)
        return false;
    // Written only on success, so the caller's string keeps its content when the key is not found.
    value = buffer.data();
    return true;
}

} // namespace

std::vector<std::shared_ptr<VideoFilter>> loadEffectCatalogue(const std::string& filterProfileDir) {
    std::vector<std::shared_ptr<VideoFilter>> catalogue;
    const auto list = ini::IniFile::load(filterProfileDir + "/filters.ini");
    int32_t count = 0;
    if (!list || list->readInt("Filters", "filters_number", &count) != ini::kReadFound)
        return catalogue;

    // Sections are numbered from 1: a count of 3 reads filter1, filter2 and filter3. A missing
    // section is passed over without ending the loop, and a count of zero or less gives an empty
    // catalogue.
    for (int i = 1; i <= count; ++i) {
        const std::string section = "filter" + std::to_string(i);
        std::string name;
        std::string iniFile;
        if (!readText(*list, section, "name", name) ||
            !readText(*list, section, "inifile", iniFile))
            continue;
        auto profile = std::make_unique<FilterProfile>();
        // A refused definition (logged) is left out; the others still load.
        if (!LoadFilterProfile(name, *profile, filterProfileDir + "/" + iniFile))
            continue;
        catalogue.push_back(std::make_shared<VideoFilter>(name, std::move(profile)));
    }
    return catalogue;
}
