// The C interface of libini.h over IniFile.
#include "libini.h"

#include "IniFile.h"

#include <cstring>

namespace {

// Null must be caught here, because building a std::string or string_view from a null pointer is
// undefined. Empty names pass.
bool validNames(const char* file, const char* section, const char* key) {
    return file != nullptr && section != nullptr && key != nullptr;
}

} // namespace

extern "C" int SearchCfg(const char* file, const char* section, const char* key, void* destination,
                         int type) {
    if (!validNames(file, section, key) || destination == nullptr) {
        return ini::kReadBadCall;
    }
    // Checked before the file is loaded, so an unknown type gives -1 even when the file is
    // missing.
    if (type != kIniInt && type != kIniCount && type != kIniDouble) {
        return ini::kReadBadCall; // type 0 needs the capacity: SearchCfgString
    }
    const auto document = ini::IniFile::load(file);
    if (!document) {
        return ini::kReadAbsent;
    }
    if (type == kIniDouble) {
        return document->readDouble(section, key, static_cast<double*>(destination));
    }
    // kIniInt and kIniCount both end here. The cast relies on the caller's type alone, so the
    // destination must really be an int32_t.
    return document->readInt(section, key, static_cast<int32_t*>(destination));
}

extern "C" int SearchCfgString(const char* file, const char* section, const char* key,
                               char* destination, size_t capacity) {
    if (!validNames(file, section, key) || destination == nullptr || capacity == 0) {
        return ini::kReadBadCall;
    }
    const auto document = ini::IniFile::load(file);
    if (!document) {
        return ini::kReadAbsent;
    }
    return document->readText(section, key, destination, capacity);
}

// Loads the whole file, edits it in memory and writes it back in one go. A failure before save()
// therefore leaves the file as it was.
extern "C" int UpdateCfg(const char* file, const char* section, const char* key,
                         const char* value) {
    if (!validNames(file, section, key) || value == nullptr) {
        return 0;
    }
    auto document = ini::IniFile::load(file);
    if (!document || !document->setValue(section, key, value)) {
        return 0;
    }
    return document->save() ? 1 : 0;
}

extern "C" int GetAllSetions(const char* file, char names[kIniMaxSections][kIniSectionNameSize]) {
    if (file == nullptr || names == nullptr) {
        return 0;
    }
    const auto document = ini::IniFile::load(file);
    if (!document) {
        return 0;
    }
    int count = 0;
    for (const std::string& name : document->sectionNames()) {
        if (count == kIniMaxSections) {
            break;
        }
        // A slot holds 255 bytes and the NUL, so a name of 256 bytes is skipped. The count stays
        // put, and a later, shorter name can still take that slot.
        if (name.size() >= kIniSectionNameSize) {
            continue; // a cut name would name no section of the file
        }
        std::memcpy(names[count], name.c_str(), name.size() + 1);
        ++count;
    }
    return count;
}
