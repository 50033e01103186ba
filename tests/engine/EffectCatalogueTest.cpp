// Reading effect definitions and the effect catalogue from their INI files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EffectCatalogue.h"
#include "TempHome.h"

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so each one has its own TempHome and files
// written by one test do not reach another.
class EffectCatalogueTest : public ::testing::Test {
protected:
    // The name may contain a folder, but the stream does not create it; tests that write below fx/
    // must create that directory first.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = home.path() + "/" + name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is handed to the loader.
        std::ofstream(path) << text;
        return path;
    }
    fixtures::TempHome home;
};

TEST_F(EffectCatalogueTest, ReadsEveryFieldOfADefinition) {
    // The section name [Fancy] has to match the name passed to LoadFilterProfile. The four
    // parameters cover text, point, byte and real values, and leave out different keys.
    const std::string file = write("fx.ini", R"([Fancy]
ShowName=Fancy effect
FilterName=fancy
ParameterNumber=4

[Parameter1]
ParameterName=Mode
IsKeyValue=1
Key=mode
DataType=2
DefaultValue=fast
ControlType=3
Selectable=1
ValueSetSize=2
NeedExplain=1
Value1=fast
Explain1=Quick
Value2=slow
Explain2=Careful
HasRange=0

[Parameter2]
ParameterName=Where
DataType=4
x=0.25
y=0.75
ControlType=7

[Parameter3]
ParameterName=Level
IsKeyValue=1
Key=level
DataType=3
DefaultValue=300
ControlType=4
Selectable=1
ValueSetSize=1
Value1=258
HasRange=1
MinValue=-5
MaxValue=50

[Parameter4]
ParameterName=Amount
DataType=1
DefaultValue=0.5
ControlType=0
)");
    FilterProfile profile;
    LoadFilterProfile("Fancy", profile, file);

    EXPECT_EQ(profile.ShowName, "Fancy effect");
    EXPECT_EQ(profile.FilterName, "fancy");
    ASSERT_EQ(profile.ParameterNumber, 4);
    // The checks below index the vector directly, so a wrong size has to stop the test here.
    ASSERT_EQ(profile.parameters.size(), 4u);

    // Sections are numbered from 1 and the vector from 0, so [Parameter1] is index 0.
    const FilterParameter& mode = profile.parameters[0];
    EXPECT_EQ(mode.ParameterName, "Mode");
    EXPECT_TRUE(mode.IsKeyValue);
    EXPECT_EQ(mode.Key, "mode");
    EXPECT_EQ(mode.DefaultValue.text, "fast");
    // The current value starts out equal to the default until a control or a caller changes it.
    EXPECT_EQ(mode.CurrentValue, mode.DefaultValue);
    EXPECT_EQ(mode.ControlType, kControlValuePopUp);
    ASSERT_EQ(mode.Values.size(), 2u);
    EXPECT_EQ(mode.Values[1].text, "slow");
    EXPECT_EQ(mode.Explains, (std::vector<std::string>{"Quick", "Careful"}));

    const FilterParameter& where = profile.parameters[1];
    EXPECT_FALSE(where.IsKeyValue);
    // A point has no DefaultValue key; its two coordinates come from the keys x and y.
    EXPECT_DOUBLE_EQ(where.CurrentValue.x, 0.25);
    EXPECT_DOUBLE_EQ(where.CurrentValue.y, 0.75);
    EXPECT_EQ(where.ControlType, kControlPointFields);

    const FilterParameter& level = profile.parameters[2];
    EXPECT_EQ(level.CurrentValue.integer, 300 & 0xFF); // a byte keeps its low byte
    ASSERT_EQ(level.Values.size(), 1u);
    // The entries of the value set are cut in the same way as the default: 258 is 256 + 2 and
    // leaves 2, while 300 is 256 + 44 and leaves 44.
    EXPECT_EQ(level.Values[0].integer, 258 & 0xFF);
    EXPECT_TRUE(level.Explains.empty()); // no NeedExplain
    EXPECT_EQ(level.HasRange, 1);
    EXPECT_EQ(level.MinValue, -5);
    EXPECT_EQ(level.MaxValue, 50);

    EXPECT_DOUBLE_EQ(profile.parameters[3].CurrentValue.real, 0.5);
    // Without Selectable and ValueSetSize there is no value set.
    EXPECT_TRUE(profile.parameters[3].Values.empty());
}

TEST_F(EffectCatalogueTest, MissingKeysLeaveZeroFields) {
    // ShowName is absent, Parameter1 has an unknown type, and a second parameter is announced but
    // has no section.
    const std::string file = write("partial.ini", R"([Partial]
FilterName=partial
ParameterNumber=2

[Parameter1]
Key=k
DataType=7
DefaultValue=12
Selectable=1
ValueSetSize=3
)");
    FilterProfile profile;
    LoadFilterProfile("Partial", profile, file);
    EXPECT_EQ(profile.FilterName, "partial");
    EXPECT_EQ(profile.ShowName, "");
    // The size follows ParameterNumber and not the number of sections found.
    ASSERT_EQ(profile.parameters.size(), 2u);

    // A type outside 0..4 reads no default and no value set entries.
    const FilterParameter& odd = profile.parameters[0];
    EXPECT_EQ(odd.CurrentValue, FilterValue{});
    // ValueSetSize still sets the length of the list, so its three entries exist but hold default
    // values.
    EXPECT_EQ(odd.Values, std::vector<FilterValue>(3));
    EXPECT_EQ(odd.ControlType, kControlTextField);

    // A section the file lacks gives a zero parameter.
    const FilterParameter& missing = profile.parameters[1];
    EXPECT_EQ(missing.ParameterName, "");
    EXPECT_FALSE(missing.IsKeyValue);
    EXPECT_EQ(missing.DataType, kFilterInteger);
    EXPECT_EQ(missing.CurrentValue, FilterValue{});
}

TEST_F(EffectCatalogueTest, MissingFileOrNoParametersGiveABareRecord) {
    FilterProfile missing;
    // Nothing was written under this path, so the loader meets a file that does not exist.
    LoadFilterProfile("Any", missing, home.path() + "/absent.ini");
    EXPECT_EQ(missing.FilterName, "");
    EXPECT_EQ(missing.ParameterNumber, 0);
    EXPECT_TRUE(missing.parameters.empty());

    const std::string file =
        write("none.ini", "[None]\nFilterName=hflip\nParameterNumber=0\n[Parameter1]\nKey=k\n");
    FilterProfile none;
    LoadFilterProfile("None", none, file);
    EXPECT_EQ(none.FilterName, "hflip");
    // ParameterNumber decides here: with a count of 0 the [Parameter1] section in the file is
    // ignored.
    EXPECT_TRUE(none.parameters.empty());
}

TEST_F(EffectCatalogueTest, CatalogueSkipsIncompleteEntries) {
    fs::create_directory(home.path() + "/fx");
    // The second entry has no inifile. It must be dropped without leaving a gap, so Third moves up
    // to index 1. The file names are relative to the catalogue's folder.
    write("fx/filters.ini", R"([Filters]
filters_number=3
[filter1]
name=First
inifile=first.ini
[filter2]
name=Second
[filter3]
name=Third
inifile=third.ini
)");
    write("fx/first.ini", "[First]\nFilterName=hflip\nParameterNumber=0\n");
    write("fx/third.ini", "[Third]\nFilterName=vflip\nParameterNumber=0\n");

    const auto catalogue = loadEffectCatalogue(home.path() + "/fx");
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(catalogue[0]->name(), "First");
    EXPECT_EQ(catalogue[0]->filter().FilterName, "hflip");
    // A freshly loaded effect is not yet ticked.
    EXPECT_FALSE(catalogue[0]->checked());
    EXPECT_EQ(catalogue[1]->name(), "Third");
    EXPECT_EQ(catalogue[1]->filter().FilterName, "vflip");
}

// A definition whose counts would take more memory than the machine has is refused with its
// file named in the log; the catalogue goes on with the other effects.
TEST_F(EffectCatalogueTest, HostileCountsAreRefusedAndTheRestLoad) {
    fs::create_directory(home.path() + "/fx");
    write("fx/filters.ini", R"([Filters]
filters_number=4
[filter1]
name=Huge
inifile=huge.ini
[filter2]
name=Fine
inifile=fine.ini
[filter3]
name=HugeValues
inifile=huge-values.ini
[filter4]
name=Widest
inifile=widest.ini
)");
    write("fx/huge.ini", "[Huge]\nFilterName=hflip\nParameterNumber=1000000000\n");
    write("fx/fine.ini", "[Fine]\nFilterName=vflip\nParameterNumber=1\n[Parameter1]\nKey=k\n");
    // Here the parameter count is harmless and the large number sits one level deeper, in the size
    // of a value set, so that count needs a limit of its own.
    write("fx/huge-values.ini", "[HugeValues]\nFilterName=eq\nParameterNumber=1\n"
                                "[Parameter1]\nSelectable=1\nValueSetSize=1000000000\n");
    // Exactly kMaxFilterParameters must still load, which pins the limit as inclusive. The file
    // has no parameter sections, so the entries are zero parameters.
    std::string widest =
        "[Widest]\nFilterName=eq\nParameterNumber=" + std::to_string(kMaxFilterParameters) + "\n";
    write("fx/widest.ini", widest);

    // Before a log file is started, the log writes to the console.
    testing::internal::CaptureStdout();
    // Both streams are captured so that the test does not depend on which one the log uses, and
    // the capture has to begin before the catalogue is loaded.
    testing::internal::CaptureStderr();
    const auto catalogue = loadEffectCatalogue(home.path() + "/fx");
    const std::string log =
        testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
    // Two of the four entries are refused, and the others keep their order.
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(catalogue[0]->name(), "Fine");
    EXPECT_EQ(catalogue[0]->filter().parameters.size(), 1u);
    EXPECT_EQ(catalogue[1]->name(), "Widest"); // as many as the window shows is fine
    EXPECT_EQ(catalogue[1]->filter().parameters.size(), size_t(kMaxFilterParameters));
    EXPECT_NE(log.find("huge.ini"), std::string::npos) << log;
    EXPECT_NE(log.find("huge-values.ini"), std::string::npos) << log;

    FilterProfile refused;
    EXPECT_FALSE(LoadFilterProfile("Huge", refused, home.path() + "/fx/huge.ini"));
    // The filter name is still filled in on refusal, so callers have to go by the return value.
    // The count is back at 0 and agrees with the empty vector, which keeps a loop over
    // ParameterNumber within bounds.
    EXPECT_EQ(refused.FilterName, "hflip");
    EXPECT_EQ(refused.ParameterNumber, 0);
    EXPECT_TRUE(refused.parameters.empty());
}

TEST_F(EffectCatalogueTest, MissingListGivesAnEmptyCatalogue) {
    // Here the folder itself does not exist; the result is an empty list and not an exception.
    EXPECT_TRUE(loadEffectCatalogue(home.path() + "/nowhere").empty());
}

} // namespace
