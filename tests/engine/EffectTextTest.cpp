// Filter text of single effects, the joining of a chain, and the colour text.
#include <gtest/gtest.h>

#include "CommaDecimalLocale.h"
#include "EffectText.h"

namespace {

// Leaves CurrentValue at its defaults; the typed makers below call this and then fill the member
// that belongs to their type.
FilterParameter parameter(int32_t dataType, bool keyValue, const std::string& key = {}) {
    FilterParameter p;
    p.DataType = dataType;
    p.IsKeyValue = keyValue;
    p.Key = key;
    return p;
}

FilterParameter integerParameter(int value, bool keyValue = false, const std::string& key = {}) {
    FilterParameter p = parameter(kFilterInteger, keyValue, key);
    p.CurrentValue.integer = value;
    return p;
}

FilterParameter realParameter(double value, bool keyValue = false, const std::string& key = {}) {
    FilterParameter p = parameter(kFilterReal, keyValue, key);
    p.CurrentValue.real = value;
    return p;
}

FilterParameter textParameter(const std::string& value, bool keyValue = false,
                              const std::string& key = {}) {
    FilterParameter p = parameter(kFilterText, keyValue, key);
    p.CurrentValue.text = value;
    return p;
}

// The key is fixed because the one key=value case with a point expects nothing of it in the text.
FilterParameter pointParameter(double x, double y, bool keyValue = false) {
    FilterParameter p = parameter(kFilterPoint, keyValue, "k");
    p.CurrentValue.x = x;
    p.CurrentValue.y = y;
    return p;
}

// ParameterNumber has to agree with the vector, so it is taken before the move; afterwards the
// vector's size could no longer be relied on.
FilterProfile effect(const std::string& name, std::vector<FilterParameter> parameters) {
    FilterProfile profile;
    profile.FilterName = name;
    profile.ParameterNumber = static_cast<int32_t>(parameters.size());
    profile.parameters = std::move(parameters);
    return profile;
}

struct TextCase {
    const char* what;
    FilterProfile profile;
    std::string expected;
};

TEST(EffectTextTest, OneEffectGivesItsFilterText) {
    // A byte has no member of its own: its number travels in the integer member, and 200 comes out
    // as plain decimal.
    FilterParameter byte = parameter(kFilterByte, true, "b");
    byte.CurrentValue.integer = 200;
    // 9 stands for a type the text builder does not handle; the table expects it to be passed over
    // without an error.
    FilterParameter unknown = parameter(9, false);

    // The rows pin the separators. The first parameter follows '=' and later ones ':', judged by
    // place in the list: when the first appends nothing, the next still gets ':', as in "f:3".
    // Reals carry six decimals, a point joins x and y with '/', and frei0r uses '|' from its third
    // parameter on.
    const std::vector<TextCase> cases = {
        {"no parameters", effect("negate", {}), "negate"},
        {"positional and key=value",
         effect("blur", {integerParameter(5), realParameter(0.5, true, "r")}), "blur=5:r=0.500000"},
        {"key=value point appends nothing, next gets ':'",
         effect("blur", {pointParameter(1, 2, true), integerParameter(1, true, "k")}), "blur:k=1"},
        {"positional point", effect("f", {pointParameter(0.25, 0.75)}), "f=0.250000/0.750000"},
        {"byte", effect("f", {byte}), "f=b=200"},
        {"unknown type appends nothing", effect("f", {unknown, integerParameter(3)}), "f:3"},
        {"negative real", effect("eq", {realParameter(-0.125, true, "brightness")}),
         "eq=brightness=-0.125000"},
        {"text is quoted for the graph", effect("drawtext", {textParameter("a:b", true, "text")}),
         "drawtext=text=\\'a:b\\'"},
        {"overlay puts its picture in front",
         effect("overlay",
                {textParameter("/a/logo.png"), integerParameter(10), integerParameter(20)}),
         "movie=\\'/a/logo.png\\'[logo];[in][logo]overlay=10:20"},
        {"frei0r joins the plug-in's parameters with '|'",
         effect("frei0r", {textParameter("cartoon"), realParameter(0.8), realParameter(0.02)}),
         "frei0r=\\'cartoon\\':0.800000|0.020000"},
        {"frei0r with one parameter", effect("frei0r", {textParameter("glow"), realParameter(0.5)}),
         "frei0r=\\'glow\\':0.500000"},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the ones after it; `what` names
    // the row in the message.
    for (const TextCase& c : cases)
        EXPECT_EQ(effecttext::effectText(c.profile), c.expected) << c.what;
}

// Two parsers read the path, so it is escaped twice. The graph parser strips one layer of
// backslashes and leaves '/tmp/a, b: c'\'' [d].png' in quotes. The option parser then removes the
// quotes, closing them around the escaped apostrophe, and gets the path back. The ':' needs no
// backslash because it sits inside the inner quotes.
TEST(EffectTextTest, PathsCannotBreakOutOfTheirOption) {
    const std::string path = "/tmp/a, b: c' [d].png";
    const FilterProfile overlay =
        effect("overlay", {textParameter(path), integerParameter(0), integerParameter(0)});
    EXPECT_EQ(effecttext::effectText(overlay),
              "movie=\\'/tmp/a\\, b: c\\'\\\\\\'\\' \\[d\\].png\\'[logo];[in][logo]overlay=0:0");
}

TEST(EffectTextTest, NumbersIgnoreTheProcessLocale) {
    // With a decimal comma the value would read 1,250000, and the comma would end the filter in
    // the middle of its option.
    fixtures::CommaDecimalLocale commaLocale;
    if (!commaLocale.active())
        GTEST_SKIP() << "no comma-decimal locale";
    EXPECT_EQ(effecttext::effectText(effect("eq", {realParameter(1.25, true, "contrast")})),
              "eq=contrast=1.250000");
}

// A missing `expected` means there is no filter text at all, which differs from an empty string.
struct JoinCase {
    const char* what;
    std::vector<effecttext::ChainPart> parts;
    std::optional<std::string> expected;
};

TEST(EffectTextTest, ChainJoinsEffectsAndFeedsOverlays) {
    const std::string overlay = "movie=\\'/l.png\\'[logo];[in][logo]overlay=10:20";
    // An overlay text reads [in], the picture entering the whole chain. Behind another effect that
    // would bypass the effect, so its output is labelled [overlayin], the overlay reads that
    // label, and ';' replaces ',' between the two. What counts is whether any text was written
    // before the overlay, not its index: after an empty text it still keeps [in].
    const std::vector<JoinCase> cases = {
        {"nothing", {}, std::nullopt},
        {"only empty texts", {{"hflip", ""}}, std::nullopt},
        {"two effects", {{"hflip", "hflip"}, {"negate", "negate"}}, "hflip,negate"},
        {"an empty text leaves no dangling ','",
         {{"hflip", "hflip"}, {"x", ""}, {"negate", "negate"}, {"y", ""}},
         "hflip,negate"},
        {"overlay after an effect takes its output",
         {{"hflip", "hflip"}, {"overlay", overlay}},
         "hflip[overlayin];movie=\\'/l.png\\'[logo];[overlayin][logo]overlay=10:20"},
        {"overlay first keeps [in]",
         {{"overlay", overlay}, {"vflip", "vflip"}},
         overlay + ",vflip"},
        {"overlay first after an empty text keeps [in]",
         {{"x", ""}, {"overlay", overlay}},
         overlay},
    };
    // Compares optionals, so a missing result matches only a missing expectation.
    for (const JoinCase& c : cases)
        EXPECT_EQ(effecttext::joinChain(c.parts), c.expected) << c.what;
}

TEST(EffectTextTest, ColourText) {
    // Each channel is scaled by 255 and truncated, not rounded: 0.5 gives 127.5, so 7f, and 0.75
    // gives 191.25, so bf. No colour gives no text instead of black.
    const std::vector<std::pair<std::optional<RgbColour>, std::optional<std::string>>> cases = {
        {RgbColour{1.0, 0.5, 0.0}, "#ff7f00"},  {RgbColour{0.0, 0.0, 0.0}, "#000000"},
        {RgbColour{1.0, 1.0, 1.0}, "#ffffff"},  {RgbColour{0.25, 0.5, 0.75}, "#3f7fbf"},
        {RgbColour{1.5, -0.2, 0.0}, "#ff0000"}, // outside 0..1: clamped, still two digits
        {std::nullopt, std::nullopt},
    };
    for (const auto& [colour, expected] : cases)
        EXPECT_EQ(effecttext::hexadecimalValueOfAnNSColor(colour), expected);
}

} // namespace
