#include "ConversionOption.h"

#include "IniFile.h"
#include "NumberText.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace {

// How a keyed field is stored as INI text.
enum class FieldKind {
    Text,       // as stored
    Flag,       // "%d" of one byte; read as an integer, any non-zero value stores 1
    Integer,    // "%d"
    KbpsNumber, // "%d"; read as a decimal number truncated toward zero
    Real,       // "%f" of a float
};

struct KeyedField {
    const char* key; // the INI key, which is the field's own name
    FieldKind kind;
    size_t offset;
    size_t size;
    bool written; // false for the one key that is read but never saved
};

#define QK_OPTION_KEY(field, kind)                                                                 \
    KeyedField {                                                                                   \
#field, FieldKind::kind, offsetof(ConversionOption, field),                                \
            sizeof(ConversionOption::field), true                                                  \
    }

// Every keyed field, in the order a save writes them (a load reads the same keys; the order of
// reading has no effect). cSubtitlePath is read only.
const KeyedField kKeyedFields[] = {
    QK_OPTION_KEY(FormatName, Text),
    QK_OPTION_KEY(FormatHint, Text),
    QK_OPTION_KEY(TargetType, Text),
    QK_OPTION_KEY(Para, Text),
    QK_OPTION_KEY(BeforePara, Text),
    QK_OPTION_KEY(PostProcess, Text),
    QK_OPTION_KEY(bDisableAudio, Flag),
    QK_OPTION_KEY(bAudioCustomSampleRate, Flag),
    QK_OPTION_KEY(nAudioCustomSampleRate, Integer),
    QK_OPTION_KEY(bAudioCustomBitRate, Flag),
    QK_OPTION_KEY(nAudioCustomBitRate, KbpsNumber),
    QK_OPTION_KEY(nAudioChannel, Integer),
    QK_OPTION_KEY(bAudioCustomVolume, Flag),
    QK_OPTION_KEY(nAudioVolume, Integer),
    QK_OPTION_KEY(cAudioCodec, Text),
    QK_OPTION_KEY(bDisableVideo, Flag),
    QK_OPTION_KEY(bVideoHighQuality, Flag),
    QK_OPTION_KEY(bVideoCustomFrameRate, Flag),
    QK_OPTION_KEY(nVideoCustomFrameRate, Real),
    QK_OPTION_KEY(nVideoBitRateLevel, Real),
    QK_OPTION_KEY(nVideoBitRateLevel2, Real),
    QK_OPTION_KEY(nVideoBitRateLevel3, Real),
    QK_OPTION_KEY(bVideoCustomBitRate, Flag),
    QK_OPTION_KEY(nVideoCustomBitRate, Integer),
    QK_OPTION_KEY(cMapAll, Text),
    QK_OPTION_KEY(cVideoCodec, Text),
    QK_OPTION_KEY(cAudioMap, Text),
    QK_OPTION_KEY(bVideoEnableCrop, Flag),
    QK_OPTION_KEY(nVideoCropLeft, Integer),
    QK_OPTION_KEY(nVideoCropRight, Integer),
    QK_OPTION_KEY(nVideoCropTop, Integer),
    QK_OPTION_KEY(nVideoCropBottom, Integer),
    QK_OPTION_KEY(bVideoEnablePad, Flag),
    QK_OPTION_KEY(nVideoPadLeft, Integer),
    QK_OPTION_KEY(nVideoPadRight, Integer),
    QK_OPTION_KEY(nVideoPadTop, Integer),
    QK_OPTION_KEY(nVideoPadBottom, Integer),
    QK_OPTION_KEY(nVideoPadColor, Integer),
    QK_OPTION_KEY(nVideoRiszeOption, Integer),
    QK_OPTION_KEY(nVideoCustomSizeX, Integer),
    QK_OPTION_KEY(nVideoCustomSizeY, Integer),
    QK_OPTION_KEY(nAspect, Integer),
    QK_OPTION_KEY(bCanBurn, Flag),
    QK_OPTION_KEY(BurnType, Text),
    QK_OPTION_KEY(bIsCustomPreset, Flag),
    QK_OPTION_KEY(bIsiTunesSupported, Flag),
    KeyedField{"cSubtitlePath", FieldKind::Text, offsetof(ConversionOption, cSubtitlePath),
               sizeof(ConversionOption::cSubtitlePath), false},
};

#undef QK_OPTION_KEY

// A number read as a decimal and truncated toward zero ("128.9" -> 128); nothing when it does
// not fit an int.
bool truncatedInt(double number, int32_t* out) {
    const double whole = std::trunc(number);
    if (whole < std::numeric_limits<int32_t>::min() ||
        whole > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    *out = static_cast<int32_t>(whole);
    return true;
}

// Reads one field from the file's text. An absent or unusable value leaves the field as it was.
void readField(const ini::IniFile& file, const char* section, const KeyedField& field,
               unsigned char* record) {
    unsigned char* target = record + field.offset;
    switch (field.kind) {
    case FieldKind::Text:
        file.readText(section, field.key, reinterpret_cast<char*>(target), field.size);
        return;
    case FieldKind::Flag: {
        // The flag is one byte: read into an int and store the byte, never four bytes.
        int32_t value = 0;
        if (file.readInt(section, field.key, &value) == ini::kReadFound) {
            *target = value != 0 ? 1 : 0;
        }
        return;
    }
    case FieldKind::Integer: {
        int32_t value = 0;
        if (file.readInt(section, field.key, &value) == ini::kReadFound) {
            std::memcpy(target, &value, sizeof value);
        }
        return;
    }
    case FieldKind::KbpsNumber: {
        double number = 0.0;
        int32_t value = 0;
        if (file.readDouble(section, field.key, &number) == ini::kReadFound &&
            truncatedInt(number, &value)) {
            std::memcpy(target, &value, sizeof value);
        }
        return;
    }
    case FieldKind::Real: {
        double number = 0.0;
        if (file.readDouble(section, field.key, &number) == ini::kReadFound &&
            std::abs(number) <= std::numeric_limits<float>::max()) {
            const float value = static_cast<float>(number);
            std::memcpy(target, &value, sizeof value);
        }
        return;
    }
    }
}

std::string fieldText(const KeyedField& field, const unsigned char* record) {
    const unsigned char* source = record + field.offset;
    switch (field.kind) {
    case FieldKind::Text: {
        const char* text = reinterpret_cast<const char*>(source);
        return std::string(text, strnlen(text, field.size));
    }
    case FieldKind::Flag:
        return numbertext::formatInt(*source);
    case FieldKind::Integer:
    case FieldKind::KbpsNumber: {
        int32_t value = 0;
        std::memcpy(&value, source, sizeof value);
        return numbertext::formatInt(value);
    }
    case FieldKind::Real: {
        float value = 0.0f;
        std::memcpy(&value, source, sizeof value);
        return numbertext::formatFixed(value, 6);
    }
    }
    return {};
}

bool fits(const std::string& text, size_t capacity) {
    return text.size() < capacity;
}

void copyText(const std::string& text, char* field) {
    std::memcpy(field, text.c_str(), text.size() + 1);
}

} // namespace

bool LoadConversionOption(const char* section, ConversionOption* option, const char* iniPath) {
    if (section == nullptr || option == nullptr || iniPath == nullptr) {
        return false;
    }
    const std::filesystem::path path(iniPath);
    const std::string command =
        path.parent_path().filename().string() + "/" + path.filename().string();
    const std::string fullPath = iniPath;
    const std::string quality = section;
    if (!fits(fullPath, sizeof option->ProfileIniPath) ||
        !fits(command, sizeof option->ProfileCommand) ||
        !fits(quality, sizeof option->QualityName)) {
        return false; // a cut path or name would point at another profile
    }
    copyText(fullPath, option->ProfileIniPath);
    copyText(command, option->ProfileCommand);
    copyText(quality, option->QualityName);

    const auto file = ini::IniFile::load(fullPath);
    if (!file) {
        return true; // a missing profile leaves the keyed fields as they were
    }
    auto* record = reinterpret_cast<unsigned char*>(option);
    for (const KeyedField& field : kKeyedFields) {
        readField(*file, section, field, record);
    }
    return true;
}

bool SaveConversionOption(const char* section, const ConversionOption* option,
                          const char* iniPath) {
    if (section == nullptr || option == nullptr || iniPath == nullptr) {
        return false;
    }
    auto file = ini::IniFile::load(iniPath);
    if (!file) {
        return false;
    }
    const auto* record = reinterpret_cast<const unsigned char*>(option);
    for (const KeyedField& field : kKeyedFields) {
        if (field.written && !file->setValue(section, field.key, fieldText(field, record))) {
            return false;
        }
    }
    return file->save(); // one atomic write for the whole section
}

bool WriteConversionOption(const char* section, const ConversionOption* option,
                           const char* iniPath) {
    return SaveConversionOption(section, option, iniPath);
}

namespace {

// The button number of a section named "Button<n>" (any letter case, n written as "%d"), or 0.
int32_t buttonNumber(const std::string& section) {
    constexpr std::string_view kPrefix = "button";
    if (section.size() <= kPrefix.size() || ini::foldCase(section).rfind(kPrefix, 0) != 0 ||
        section[kPrefix.size()] == '0') {
        return 0;
    }
    const std::string digits = section.substr(kPrefix.size());
    const auto number = numbertext::parseInt32(digits);
    return number && numbertext::formatInt(*number) == digits ? *number : 0;
}

} // namespace

bool ProfileNameExists(const char* name, const char* wizardIniPath) {
    if (name == nullptr || wizardIniPath == nullptr) {
        return false;
    }
    const auto file = ini::IniFile::load(wizardIniPath);
    int32_t buttonCount = 0;
    if (!file || file->readInt("Group", "ButtonNum", &buttonCount) != ini::kReadFound) {
        return false;
    }
    // The buttons 1 to ButtonNum that the file holds, found by walking its sections, so a wrong
    // count costs nothing.
    const QString wanted = QString::fromUtf8(name);
    for (const std::string& section : file->sectionNames()) {
        const int32_t button = buttonNumber(section);
        if (button < 1 || button > buttonCount) {
            continue;
        }
        const auto buttonName = file->value(section, "Name");
        if (buttonName &&
            QString::fromUtf8(buttonName->data(), static_cast<qsizetype>(buttonName->size()))
                    .compare(wanted, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

int GetOptionOutputSize(int* width, int* height, const ConversionOption* option) {
    struct Size {
        int width;
        int height;
    };
    static constexpr Size kPresets[] = {
        {128, 96},  {176, 144}, {352, 288}, {704, 576},
        {320, 240}, {640, 480}, {720, 480}, {720, 576},
    };
    Size size = {0, 0};
    const int choice = option->nVideoRiszeOption;
    if (choice == 0) {
        size = {option->nSourceWidth, option->nSourceHeight};
    } else if (choice >= 1 && choice <= 8) {
        size = kPresets[choice - 1];
    } else if (choice == 9) {
        size = {option->nVideoCustomSizeX, option->nVideoCustomSizeY};
    }
    *width = size.width;
    *height = size.height;
    return 0;
}
