// The profile folder template and the effect definitions that ship in resources/ load through
// the INI layer and hold together: every button names an existing profile, every profile offers
// the same qualities with sensible rates and encoders the installed ffmpeg has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ConversionOption.h"
#include "EffectCatalogue.h"
#include "Fixtures.h"
#include "libini.h"

namespace {

namespace fs = std::filesystem;

// Best first. The order matters twice: sections must appear in it, and each quality is compared
// with the one before it.
const std::vector<std::string> kQualities = {"High", "Standard", "Low"};

// An unset variable gives an empty path, which SetUp turns into a failure before any file is
// looked up.
std::string resourcesDir() {
    const char* dir = std::getenv("QK_RESOURCES_DIR");
    return dir ? dir : "";
}

// A missing key and an empty value both come back as an empty string, so the checks below treat
// them alike.
std::string text(const std::string& file, const std::string& section, const char* key) {
    char value[1024] = {};
    if (SearchCfg(file.c_str(), section.c_str(), key, value) < 1)
        return {};
    return value;
}

// SearchCfg's result is not looked at; the number starts at -1, which no real count can be. The
// last argument asks for a number instead of text.
int count(const std::string& file, const std::string& section, const char* key) {
    int value = -1;
    SearchCfg(file.c_str(), section.c_str(), key, &value, kIniCount);
    return value;
}

std::set<std::string> installedEncoders() {
    std::string listing;
    fixtures::runProgram({QK_FFMPEG_PROGRAM, "-hide_banner", "-encoders"}, &listing);
    std::set<std::string> names;
    std::istringstream lines(listing);
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        // Splits at white space and keeps the first two words: the flags column and the encoder's
        // name.
        std::istringstream words(line);
        std::string flags;
        std::string name;
        words >> flags >> name;
        if (inTable && !name.empty())
            names.insert(name);
        // Set after the insert, so names count only from the line after the dashes. The legend
        // above them has the same shape, and its lines would otherwise add "=" as a name.
        inTable = inTable || flags == "------";
    }
    return names;
}

// Section headers as written in the file, so a cap in the reader cannot hide extra ones.
// Whether the shipped images hold `name` (the windows look images up by file name).
bool imageShipped(const std::string& name) {
    return !name.empty() && fs::is_regular_file(resourcesDir() + "/images/" + name);
}

// Reads the file directly, without libini and its limit on sections. A header counts only if the
// bracket is the line's first character, and a file that cannot be opened gives 0.
int sectionsInFile(const std::string& path) {
    std::ifstream in(path);
    int sections = 0;
    for (std::string line; std::getline(in, line);)
        sections += !line.empty() && line[0] == '[';
    return sections;
}

class ShippedDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_FALSE(resourcesDir().empty());
        profileDir = resourcesDir() + "/profile";
        ASSERT_TRUE(fs::is_directory(profileDir)) << profileDir;
    }

    // Commands of every button of a group file; checks the file's own layout on the way.
    std::vector<std::string> buttonCommands(const std::string& groupFile) {
        const std::string path = profileDir + "/" + groupFile;
        // Without the key this is -1: the check below fails, the loop does not run and the caller
        // gets an empty list. The checks are EXPECTs because GoogleTest's ASSERTs cannot be used
        // in a function that returns a value.
        const int buttons = count(path, "Group", "ButtonNum");
        EXPECT_GE(buttons, 1) << groupFile;
        std::vector<std::string> commands;
        for (int k = 1; k <= buttons; ++k) {
            const std::string section = "Button" + std::to_string(k);
            // The picker asks for "name", the pop-up for "Name".
            EXPECT_FALSE(text(path, section, "name").empty()) << groupFile << " " << section;
            // Both spellings have to give the same text, or the same button would carry different
            // names in the two places.
            EXPECT_EQ(text(path, section, "name"), text(path, section, "Name"));
            EXPECT_TRUE(imageShipped(text(path, section, "Image")))
                << groupFile << " " << section << " names a missing image";
            // Commands are paths relative to the profile folder. An empty one would name the
            // folder itself, which is not a regular file, so it fails too.
            const std::string command = text(path, section, "Command");
            EXPECT_TRUE(fs::is_regular_file(profileDir + "/" + command))
                << groupFile << " " << section << " names a missing profile: " << command;
            commands.push_back(command);
        }
        return commands;
    }

    std::string profileDir;
};

TEST_F(ShippedDataTest, WizardGroupsAndButtonsNameExistingProfiles) {
    const std::string wizard = profileDir + "/wizard.ini";
    // Seven groups and no favourites yet: the favourite button appears with the first custom
    // profile.
    ASSERT_EQ(count(wizard, "Groups", "GroupNum"), 7);
    EXPECT_TRUE(text(wizard, "Groups", "Group0").empty());

    // Collects each command found on a button, from the seven groups and from the two format
    // lists, for the check that no profile is left out.
    std::set<std::string> reachable;
    for (int i = 1; i <= 7; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_FALSE(text(wizard, "Groups", ("Group" + n).c_str()).empty()) << "group " << i;
        EXPECT_TRUE(imageShipped(text(wizard, "Groups", ("Image" + n).c_str()))) << "group " << i;
        // The group's number is the link to its button file: Group3 in wizard.ini belongs to
        // wizard3.ini.
        for (const std::string& command : buttonCommands("wizard" + n + ".ini"))
            reachable.insert(command);
    }
    for (const char* file : {"wizard-videoFormat.ini", "wizard-audioFormat.ini"})
        for (const std::string& command : buttonCommands(file))
            reachable.insert(command);

    // Group 2 and group 5 start as the video and audio format lists they are copied from.
    EXPECT_EQ(buttonCommands("wizard2.ini"), buttonCommands("wizard-videoFormat.ini"));
    // Compares whole lists, so the order of the buttons has to agree as well as the commands.
    EXPECT_EQ(buttonCommands("wizard5.ini"), buttonCommands("wizard-audioFormat.ini"));

    // Every shipped profile can be chosen.
    for (const auto& entry : fs::directory_iterator(profileDir + "/ini"))
        EXPECT_TRUE(reachable.count("ini/" + entry.path().filename().string()))
            << entry.path().filename() << " is on no button";
}

TEST_F(ShippedDataTest, LaunchDefaultNamesAnExistingProfile) {
    const std::string launch = profileDir + "/Launchdef.ini";
    EXPECT_FALSE(text(launch, "LaunchDef", "DefaultProfileString").empty());
    EXPECT_FALSE(text(launch, "LaunchDef", "DefaultIcon").empty());
    // Relative to the profile folder, like a button's command.
    const std::string profile = text(launch, "LaunchDef", "DefaultProfile");
    EXPECT_TRUE(fs::is_regular_file(profileDir + "/" + profile)) << profile;
}

TEST_F(ShippedDataTest, EveryProfileHasTheCommonQualitiesAndUsableOptions) {
    const std::set<std::string> encoders = installedEncoders();
    // Stops here if the listing failed; otherwise each codec below would be reported as missing.
    ASSERT_TRUE(encoders.count("libx264")) << "could not list ffmpeg's encoders";

    int profiles = 0;
    for (const auto& entry : fs::directory_iterator(profileDir + "/ini")) {
        const std::string path = entry.path().string();
        const std::string file = entry.path().filename().string();
        ++profiles;
        SCOPED_TRACE(file);

        char names[kIniMaxSections][kIniSectionNameSize] = {};
        const int sections = GetAllSetions(path.c_str(), names);
        EXPECT_LE(sectionsInFile(path), kIniMaxSections);
        // An ASSERT, because the loop uses the section number as an index into kQualities.
        ASSERT_EQ(sections, static_cast<int>(kQualities.size()));
        std::vector<ConversionOption> qualities;
        for (int s = 0; s < sections; ++s) {
            EXPECT_EQ(names[s], kQualities[s]);
            // Zeroed before loading, so the record holds nothing left over from another section.
            ConversionOption option{};
            LoadConversionOption(names[s], &option, path.c_str());
            qualities.push_back(option);
        }

        // Runs after all sections are loaded, because each quality is also compared with its
        // neighbour.
        for (size_t q = 0; q < qualities.size(); ++q) {
            const ConversionOption& o = qualities[q];
            SCOPED_TRACE(kQualities[q]);
            EXPECT_STRNE(o.FormatName, "");
            EXPECT_STRNE(o.TargetType, "");
            // Here "auto" is accepted for both codecs; the checks further down refuse it for a
            // track that is switched on, so it can remain only on a disabled one.
            for (const char* codec : {o.cVideoCodec, o.cAudioCodec}) {
                ASSERT_STRNE(codec, "") << "an empty codec";
                EXPECT_TRUE(std::string(codec) == "auto" || encoders.count(codec))
                    << codec << " is not an encoder of the installed ffmpeg";
            }
            // Options are split at spaces, so no value may hold one.
            for (const std::string options : {o.Para, o.BeforePara}) {
                // Two spaces in a row would produce an empty argument at the split, and a quote
                // would not hold a value together.
                EXPECT_EQ(options.find("  "), std::string::npos) << options;
                EXPECT_EQ(options.find_first_of("'\""), std::string::npos) << options;
                EXPECT_TRUE(options.empty() || (options.front() == '-' && options.back() != ' '))
                    << options;
            }
            if (!o.bDisableVideo) {
                // An audio-track choice adds an audio map; the video must stay mapped.
                EXPECT_STRNE(o.cMapAll, "");
                // Refuses "auto" in any mix of upper and lower case.
                EXPECT_STRCASENE(o.cMapAll, "auto");
                EXPECT_STRNE(o.cVideoCodec, "auto");
                // The switch decides which value has to be usable: the custom rate when it is on,
                // the level when it is off.
                EXPECT_TRUE(o.bVideoCustomBitRate ? o.nVideoCustomBitRate > 0
                                                  : o.nVideoBitRateLevel > 0.0f);
            }
            if (!o.bDisableAudio) {
                EXPECT_STRNE(o.cAudioCodec, "auto");
            }
            if (o.bAudioCustomBitRate) {
                // The rate is in kbit/s, and it is checked only when the switch says it is in use.
                EXPECT_TRUE(o.nAudioCustomBitRate >= 32 && o.nAudioCustomBitRate <= 640)
                    << o.nAudioCustomBitRate;
            }
            if (q > 0) {
                // A lower quality never asks for more.
                const ConversionOption& better = qualities[q - 1];
                EXPECT_LE(o.nVideoBitRateLevel, better.nVideoBitRateLevel);
                // Compared whether or not the custom switch is on. If High leaves the rate at 0, a
                // lower quality cannot set one either.
                EXPECT_LE(o.nAudioCustomBitRate, better.nAudioCustomBitRate);
            }
        }
    }
    // An empty or half-filled folder would pass the loop with little or nothing checked; the lower
    // bound makes that fail.
    EXPECT_GE(profiles, 30);
}

TEST_F(ShippedDataTest, EffectListLoadsCompleteDefinitions) {
    const auto catalogue = loadEffectCatalogue(resourcesDir() + "/filter_profile");
    const std::string list = resourcesDir() + "/filter_profile/filters.ini";
    // The number stated in the list has to match what was loaded, so an entry that did not load
    // shows up as a difference.
    EXPECT_EQ(static_cast<int>(catalogue.size()), count(list, "Filters", "filters_number"));
    for (const auto& effect : catalogue) {
        SCOPED_TRACE(effect->name());
        const FilterProfile& profile = effect->filter();
        EXPECT_FALSE(profile.FilterName.empty());
        EXPECT_FALSE(profile.ShowName.empty());
        EXPECT_EQ(profile.parameters.size(), static_cast<size_t>(profile.ParameterNumber));
        for (const FilterParameter& p : profile.parameters) {
            EXPECT_FALSE(p.ParameterName.empty());
            // The range checks rely on the order of the constants: a type outside the first and
            // last known one is rejected.
            EXPECT_TRUE(p.DataType >= kFilterInteger && p.DataType <= kFilterPoint);
            EXPECT_TRUE(p.ControlType >= kControlTextField && p.ControlType <= kControlCheckBox);
            // A slider needs room to move, so its minimum has to be below its maximum; other
            // controls may leave both alike.
            if (p.ControlType == kControlSlider) {
                EXPECT_LT(p.MinValue, p.MaxValue);
            }
        }
    }

    // The subtitle filter the command lines burn subtitles in with.
    FilterProfile subtitle;
    LoadFilterProfile("Subtitle", subtitle, resourcesDir() + "/filter_profile/subtitles.ini");
    EXPECT_EQ(subtitle.FilterName, "subtitles");
    // An ASSERT, because the next line reads the second parameter.
    ASSERT_GE(subtitle.parameters.size(), 2u);
    // The position counts as well as the key: the file name has to be the second parameter.
    EXPECT_EQ(subtitle.parameters[1].Key, "filename");
}

} // namespace
