/*
 * Writes effect profiles as filter text and joins several such texts into one chain. effectText
 * walks the parameters in order, choosing the key=value or the positional form for each, while a
 * running separator decides what goes between them. joinChain then links the finished texts, with
 * a labelled connection for an overlay because that filter needs two inputs. Colours are turned
 * into text separately.
 */
#include "EffectText.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "FilterText.h"
#include "NumberText.h"

namespace effecttext {

namespace {

// "%f": six decimals, a point as the decimal separator whatever the process locale.
std::string formatReal(double value) {
    return numbertext::formatFixed(value, 6);
}

std::string keyValueText(const FilterParameter& parameter) {
    const FilterValue& value = parameter.CurrentValue;
    switch (parameter.DataType) {
    case kFilterInteger:
    case kFilterByte:
        return parameter.Key + "=" + std::to_string(value.integer);
    case kFilterReal:
        return parameter.Key + "=" + formatReal(value.real);
    case kFilterText:
        return parameter.Key + "=" + filtertext::filterValue(value.text);
    default:
        return {}; // a point has no key=value form
    }
}

std::string positionalText(const FilterParameter& parameter) {
    const FilterValue& value = parameter.CurrentValue;
    switch (parameter.DataType) {
    case kFilterInteger:
    case kFilterByte:
        return std::to_string(value.integer);
    case kFilterReal:
        return formatReal(value.real);
    case kFilterText:
        return filtertext::filterValue(value.text);
    case kFilterPoint:
        return formatReal(value.x) + "/" + formatReal(value.y);
    default:
        return {};
    }
}

// Has to agree with the cases in which keyValueText and positionalText return an empty string;
// otherwise effectText would write a separator with nothing after it. The range test relies on
// kFilterInteger being the lowest and kFilterPoint the highest valid type.
bool appendsNothing(const FilterParameter& parameter) {
    return parameter.DataType < kFilterInteger || parameter.DataType > kFilterPoint ||
           (parameter.IsKeyValue && parameter.DataType == kFilterPoint);
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::string effectText(const FilterProfile& profile) {
    const bool isOverlay = profile.FilterName == "overlay";
    const bool isFrei0r = profile.FilterName == "frei0r";
    std::string text = profile.FilterName;
    // "=" goes before the first parameter and ":" before later ones. For frei0r, "|" takes over
    // from the third: a name and the integers 1 and 2 give "frei0r=name:1|2". The separator moves
    // on even when a parameter writes nothing.
    std::string separator = "=";
    for (size_t n = 0; n < profile.parameters.size(); ++n) {
        const FilterParameter& parameter = profile.parameters[n];
        // A picture logo.png gives "movie=logo.png[logo];[in][logo]overlay". Skipping the rest of
        // the loop keeps the separator at "=", so a following x of 10 continues as "overlay=x=10".
        if (!parameter.IsKeyValue && isOverlay && n == 0) {
            // The overlay's picture is read by a movie source in front of the overlay itself.
            text = "movie=" + filtertext::filterValue(parameter.CurrentValue.text) +
                   "[logo];[in][logo]" + text;
            continue;
        }
        if (!appendsNothing(parameter))
            text += separator +
                    (parameter.IsKeyValue ? keyValueText(parameter) : positionalText(parameter));
        // frei0r takes the plugin name, then one option holding the plugin's parameters.
        separator = (isFrei0r && n >= 1) ? "|" : ":";
    }
    return text;
}

std::optional<std::string> joinChain(const std::vector<ChainPart>& parts) {
    std::optional<std::string> chain;
    for (const ChainPart& part : parts) {
        if (part.text.empty())
            continue;
        // The first text is taken unchanged, so an overlay in first place keeps "[in]". After
        // "hflip", an overlay gives
        // "hflip[overlayin];movie=logo.png[logo];[overlayin][logo]overlay".
        if (!chain)
            chain = part.text;
        else if (part.filterName == "overlay")
            *chain += "[overlayin];" + replaceAll(part.text, "[in]", "[overlayin]");
        else
            *chain += "," + part.text;
    }
    return chain;
}

std::optional<std::string> hexadecimalValueOfAnNSColor(const std::optional<RgbColour>& colour) {
    if (!colour)
        return std::nullopt;
    auto component = [](double c) {
        // The factor just below 256 gives the 256 levels equal shares and keeps 1.0 within two hex
        // digits: 1.0 becomes 255 and 0.5 becomes 127. Components outside 0 to 1 are clamped
        // first.
        return static_cast<unsigned>(std::clamp(c, 0.0, 1.0) * 255.99998);
    };
    // Exactly "#", six digits and the terminating null.
    std::array<char, 8> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "#%02x%02x%02x", component(colour->red),
                  component(colour->green), component(colour->blue));
    return std::string(buffer.data());
}

} // namespace effecttext
