/*
 * Builds a FilterProfile from an effect's definition file. LoadFilterProfile creates one
 * DefinitionReader, takes the names and the parameter count from the requested section, and has
 * loadParameter fill one FilterParameter from each of the sections Parameter1, Parameter2 and so
 * on. The parameters are gathered in a local vector and moved into the profile after the last one
 * has loaded, so a refusal halfway leaves no partial list. Both limits are tested before a number
 * from the file sizes any memory.
 */
#include "FilterProfile.h"

#include <array>
#include <optional>

#include "IniFile.h"
#include "Log.h"

namespace {

// Reads the keys of one definition file from a single parse of it. A missing file reads as
// one without any key.
class DefinitionReader {
public:
    explicit DefinitionReader(const std::string& iniPath) : m_file(ini::IniFile::load(iniPath)) {}

    void text(const std::string& section, const char* key, std::string& field) const {
        // The value is read into a buffer and copied to the field on kReadFound alone; with any
        // other result the field keeps its text.
        std::array<char, 4096> buffer{};
        if (m_file &&
            m_file->readText(section, key, buffer.data(), buffer.size()) == ini::kReadFound)
            field = buffer.data();
    }
    void integer(const std::string& section, const char* key, int32_t& field) const {
        if (m_file)
            m_file->readInt(section, key, &field);
    }
    void flag(const std::string& section, const char* key, bool& field) const {
        // Starting from the field's own value makes a missing key give the same flag back. Any
        // number but 0 counts as true.
        int32_t value = field ? 1 : 0;
        integer(section, key, value);
        field = value != 0;
    }
    void real(const std::string& section, const char* key, double& field) const {
        if (m_file)
            m_file->readDouble(section, key, &field);
    }

    // Reads one value of `dataType` from `key`; a point reads the keys "x" and "y" instead.
    void value(const std::string& section, const char* key, int32_t dataType,
               FilterValue& slot) const {
        switch (dataType) {
        case kFilterInteger:
            integer(section, key, slot.integer);
            break;
        case kFilterByte:
            integer(section, key, slot.integer);
            // Keeps the low byte, so 300 is stored as 44 and -1 as 255.
            slot.integer &= 0xFF;
            break;
        case kFilterReal:
            real(section, key, slot.real);
            break;
        case kFilterText:
            text(section, key, slot.text);
            break;
        case kFilterPoint:
            // The key names are fixed, so a section can hold just one point; that is why
            // loadParameter reads no value set for points.
            real(section, "x", slot.x);
            real(section, "y", slot.y);
            break;
        default:
            break;
        }
    }

private:
    std::optional<ini::IniFile> m_file;
};

bool loadParameter(const DefinitionReader& reader, const std::string& section,
                   FilterParameter& parameter) {
    reader.text(section, "ParameterName", parameter.ParameterName);
    reader.flag(section, "IsKeyValue", parameter.IsKeyValue);
    reader.text(section, "Key", parameter.Key);
    // DataType has to be read before DefaultValue, because it decides which slot of the value is
    // filled and how the key is parsed.
    reader.integer(section, "DataType", parameter.DataType);
    reader.value(section, "DefaultValue", parameter.DataType, parameter.DefaultValue);
    parameter.CurrentValue = parameter.DefaultValue;
    reader.integer(section, "ControlType", parameter.ControlType);
    reader.integer(section, "Selectable", parameter.Selectable);
    reader.integer(section, "ValueSetSize", parameter.ValueSetSize);
    reader.integer(section, "NeedExplain", parameter.NeedExplain);
    // The size matters only for a selectable parameter. ValueSetSize keeps the refused number,
    // which the caller puts into its message.
    if (parameter.Selectable != 0 && parameter.ValueSetSize > kMaxFilterValueSetSize)
        return false;

    // A size of 0 or below leaves both lists empty; without this test a negative size would become
    // a huge size_t.
    if (parameter.Selectable != 0 && parameter.ValueSetSize >= 1) {
        const auto count = static_cast<size_t>(parameter.ValueSetSize);
        parameter.Values.assign(count, FilterValue{});
        // Explains is either empty or exactly as long as Values, so one index serves both.
        if (parameter.NeedExplain != 0)
            parameter.Explains.assign(count, std::string{});
        for (size_t i = 0; i < count; ++i) {
            // Keys count from 1 while the lists count from 0: Values[0] comes from "Value1" and
            // Explains[0] from "Explain1".
            const std::string number = std::to_string(i + 1);
            // A point has no value set of its own.
            if (parameter.DataType != kFilterPoint)
                reader.value(section, ("Value" + number).c_str(), parameter.DataType,
                             parameter.Values[i]);
            if (parameter.NeedExplain != 0)
                reader.text(section, ("Explain" + number).c_str(), parameter.Explains[i]);
        }
    }

    reader.integer(section, "HasRange", parameter.HasRange);
    reader.integer(section, "MinValue", parameter.MinValue);
    reader.integer(section, "MaxValue", parameter.MaxValue);
    return true;
}

// Resets the count and the list together so that they agree, and returns false so that a caller
// can pass the result straight on. Names read earlier stay in the profile.
bool refuse(FilterProfile& profile, const std::string& iniPath, const std::string& why) {
    platform::logWarning("Effect definition " + iniPath + " refused: " + why);
    profile.ParameterNumber = 0;
    profile.parameters.clear();
    return false;
}

} // namespace

bool LoadFilterProfile(const std::string& section, FilterProfile& profile,
                       const std::string& iniPath) {
    const DefinitionReader reader(iniPath);
    reader.text(section, "ShowName", profile.ShowName);
    reader.text(section, "FilterName", profile.FilterName);
    reader.integer(section, "ParameterNumber", profile.ParameterNumber);
    // An effect without parameters is a valid definition, so this is success. It also keeps a
    // negative count away from the size_t cast below.
    if (profile.ParameterNumber < 1)
        return true;
    // The count comes from a file: it must not decide how much memory is taken.
    if (profile.ParameterNumber > kMaxFilterParameters)
        return refuse(profile, iniPath,
                      std::to_string(profile.ParameterNumber) + " parameters, at most " +
                          std::to_string(kMaxFilterParameters) + " can be shown");

    // The count is now between 1 and 16.
    std::vector<FilterParameter> parameters(static_cast<size_t>(profile.ParameterNumber));
    for (size_t n = 0; n < parameters.size(); ++n) {
        const std::string parameterSection = "Parameter" + std::to_string(n + 1);
        if (!loadParameter(reader, parameterSection, parameters[n]))
            return refuse(profile, iniPath,
                          parameterSection + " has " + std::to_string(parameters[n].ValueSetSize) +
                              " values, at most " + std::to_string(kMaxFilterValueSetSize));
    }
    profile.parameters = std::move(parameters);
    return true;
}
