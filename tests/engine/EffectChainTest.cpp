// Reading control values back into effect parameters, and the chain of the added effects.
#include <gtest/gtest.h>

#include <fstream>

#include "EffectChain.h"
#include "SubtitleCharset.h"
#include "TempHome.h"

namespace {

// A control as the effects window would wrap it.
struct FakeControl : FilterControl {
    // The tag ties a control to the parameter whose ControlTag has the same number.
    explicit FakeControl(int t) : tagValue(t) {}
    int tag() const override { return tagValue; }
    std::string text() const override { return textValue; }
    double sliderValue() const override { return slider; }
    int selectedRow() const override { return row; }
    bool isChecked() const override { return checkedValue; }
    std::optional<RgbColour> colour() const override { return colourValue; }

    int tagValue = 0;
    std::string textValue;
    double slider = 0.0;
    int row = 0;
    bool checkedValue = false;
    // Empty by default, which stands for a colour that cannot be given as RGB.
    std::optional<RgbColour> colourValue;
};

// Returned as a shared pointer so that a test can keep its own handle and change the control after
// an effect has received it.
std::shared_ptr<FakeControl> control(int tag) {
    return std::make_shared<FakeControl>(tag);
}

// The defaults give a parameter that is written as k=value; tests that need the bare value clear
// IsKeyValue afterwards.
FilterParameter parameter(int32_t dataType, int32_t controlType, int tag,
                          const std::string& key = "k") {
    FilterParameter p;
    p.DataType = dataType;
    p.ControlType = controlType;
    p.ControlTag = tag;
    p.IsKeyValue = true;
    p.Key = key;
    return p;
}

std::shared_ptr<VideoFilter> effect(const std::string& filterName,
                                    std::vector<FilterParameter> parameters,
                                    std::vector<std::shared_ptr<FilterControl>> controls = {}) {
    auto profile = std::make_unique<FilterProfile>();
    profile->FilterName = filterName;
    // The size has to be read before the next line moves the vector away, because the count and
    // the vector must agree.
    profile->ParameterNumber = static_cast<int32_t>(parameters.size());
    profile->parameters = std::move(parameters);
    auto filter = std::make_shared<VideoFilter>(filterName, std::move(profile));
    filter->setControlsArray(std::move(controls));
    return filter;
}

struct ChainFixture : ::testing::Test {
    // The lambdas capture the fixture and not the values, so they read the two members when the
    // chain calls them. A test can therefore change the stream count or the character set between
    // two calls on the same chain.
    EffectChain chain{[this](const std::string&) { return subtitleStreams; },
                      [this](const std::string&) { return charset; }};
    int subtitleStreams = 0;
    std::string charset;
};

// One table row: set fills the control, result is the expected return value of
// updateFiltersConfig, and check looks at the value that was read. Rows that expect a failure
// leave check empty.
struct ControlCase {
    const char* what;
    int32_t dataType;
    int32_t controlType;
    std::function<void(FakeControl&)> set;
    int result;
    std::function<void(const FilterValue&)> check;
};

TEST_F(ChainFixture, EachControlTypeGivesItsValue) {
    // The result separates two outcomes that look alike. A control that does not suit the data
    // type, or an empty file field, gives -1; a control with nothing to report, such as a push
    // button or an unset colour, gives 0 and leaves the value alone. Numbers are read leniently: "
    // 12abc" gives 12, and a slider at 7.9 is cut to 7.
    const std::vector<ControlCase> cases = {
        {"text field integer", kFilterInteger, kControlTextField,
         [](FakeControl& c) { c.textValue = " 12abc"; }, 0,
         [](const FilterValue& v) { EXPECT_EQ(v.integer, 12); }},
        {"text field real", kFilterReal, kControlTextField,
         [](FakeControl& c) { c.textValue = "-0.25"; }, 0,
         [](const FilterValue& v) { EXPECT_DOUBLE_EQ(v.real, -0.25); }},
        {"text field text", kFilterText, kControlTextField,
         [](FakeControl& c) { c.textValue = "Hello, world"; }, 0,
         [](const FilterValue& v) { EXPECT_EQ(v.text, "Hello, world"); }},
        {"text field byte fails", kFilterByte, kControlTextField, [](FakeControl&) {}, -1, {}},
        {"pop-up integer", kFilterInteger, kControlValuePopUp,
         [](FakeControl& c) { c.textValue = "7"; }, 0,
         [](const FilterValue& v) { EXPECT_EQ(v.integer, 7); }},
        {"pop-up real in single precision", kFilterReal, kControlValuePopUp,
         [](FakeControl& c) { c.textValue = "0.100000"; }, 0,
         [](const FilterValue& v) { EXPECT_EQ(v.real, static_cast<double>(0.1f)); }},
        {"pop-up text", kFilterText, kControlValuePopUp,
         [](FakeControl& c) { c.textValue = "backward"; }, 0,
         [](const FilterValue& v) { EXPECT_EQ(v.text, "backward"); }},
        {"pop-up truth value", kFilterByte, kControlValuePopUp,
         [](FakeControl& c) { c.textValue = "Yes"; }, 0,
         [](const FilterValue& v) { EXPECT_EQ(v.integer, 1); }},
        {"pop-up false value", kFilterByte, kControlValuePopUp,
         [](FakeControl& c) { c.textValue = "0"; }, 0,
         [](const FilterValue& v) { EXPECT_EQ(v.integer, 0); }},
        {"pop-up point fails", kFilterPoint, kControlValuePopUp, [](FakeControl&) {}, -1, {}},
        {"slider integer", kFilterInteger, kControlSlider, [](FakeControl& c) { c.slider = 7.9; },
         0, [](const FilterValue& v) { EXPECT_EQ(v.integer, 7); }},
        {"slider real", kFilterReal, kControlSlider, [](FakeControl& c) { c.slider = 2.5; }, 0,
         [](const FilterValue& v) { EXPECT_DOUBLE_EQ(v.real, 2.5); }},
        {"slider text fails", kFilterText, kControlSlider, [](FakeControl&) {}, -1, {}},
        {"file field", kFilterText, kControlFileField,
         [](FakeControl& c) { c.textValue = "/x/logo.png"; }, 0,
         [](const FilterValue& v) { EXPECT_EQ(v.text, "/x/logo.png"); }},
        {"empty file field fails", kFilterText, kControlFileField, [](FakeControl&) {}, -1, {}},
        {"colour well", kFilterText, kControlColourWell,
         [](FakeControl& c) {
             // Channels are scaled to 255 and cut, not rounded: 0.5 * 255 = 127.5 becomes 127,
             // which is 7f.
             c.colourValue = RgbColour{1.0, 0.5, 0.0};
         },
         0, [](const FilterValue& v) { EXPECT_EQ(v.text, "#ff7f00"); }},
        {"colour without RGB keeps the value", kFilterText, kControlColourWell, [](FakeControl&) {},
         0, [](const FilterValue& v) { EXPECT_EQ(v.text, "before"); }},
        {"font family", kFilterText, kControlFontPopUp,
         [](FakeControl& c) { c.textValue = "DejaVu Serif"; }, 0,
         [](const FilterValue& v) { EXPECT_EQ(v.text, "DejaVu Serif"); }},
        {"no font chosen keeps the value", kFilterText, kControlFontPopUp, [](FakeControl&) {}, 0,
         [](const FilterValue& v) { EXPECT_EQ(v.text, "before"); }},
        {"font size", kFilterInteger, kControlFontSizePopUp,
         [](FakeControl& c) { c.textValue = "32"; }, 0,
         [](const FilterValue& v) { EXPECT_EQ(v.integer, 32); }},
        {"radio matrix row", kFilterInteger, kControlRadioMatrix, [](FakeControl& c) { c.row = 1; },
         0, [](const FilterValue& v) { EXPECT_EQ(v.integer, 1); }},
        {"check box", kFilterInteger, kControlCheckBox,
         [](FakeControl& c) { c.checkedValue = true; }, 0,
         [](const FilterValue& v) { EXPECT_EQ(v.integer, 1); }},
        {"push button carries no value", kFilterText, kControlPushButton, [](FakeControl&) {}, 0,
         [](const FilterValue& v) { EXPECT_EQ(v.text, "before"); }},
    };
    for (const ControlCase& c : cases) {
        // Adds the row's name to any failure below, including one inside a check function.
        SCOPED_TRACE(c.what);
        auto widget = control(4000);
        c.set(*widget);
        FilterParameter p = parameter(c.dataType, c.controlType, 4000);
        // A marker that makes it visible whether a row left the old value in place.
        p.CurrentValue.text = "before";
        // The whole list is replaced for each row, so the shared chain carries no effect over from
        // the row before.
        chain.addedFilters() = {effect("f", {p}, {widget})};
        EXPECT_EQ(chain.updateFiltersConfig(), c.result);
        // Calling an empty std::function would throw, so rows without a check are skipped.
        if (c.check)
            c.check(chain.addedFilters()[0]->filter().parameters[0].CurrentValue);
    }
}

TEST_F(ChainFixture, PointFieldsReadTheYFieldTwoPlacesOn) {
    // The parameter knows only the tag of its X field. The Y field is found at that tag plus 2,
    // 4001 + 2 = 4003, and 4002 belongs to the label between them.
    auto x = control(4001);
    x->textValue = "0.25";
    auto label = control(4002);
    auto y = control(4003);
    y->textValue = "0.75";
    chain.addedFilters() = {
        effect("f", {parameter(kFilterPoint, kControlPointFields, 4001)}, {x, label, y})};
    ASSERT_EQ(chain.updateFiltersConfig(), 0);
    const FilterValue& value = chain.addedFilters()[0]->filter().parameters[0].CurrentValue;
    EXPECT_DOUBLE_EQ(value.x, 0.25);
    EXPECT_DOUBLE_EQ(value.y, 0.75);

    // Without a Y field there is no value (and no crash).
    chain.addedFilters()[0]->setControlsArray({x, label});
    EXPECT_EQ(chain.updateFiltersConfig(), -1);
}

// Effects, and the parameters within them, are read in order up to the first failure, with no
// rollback of what was already stored.
TEST_F(ChainFixture, AFailureStopsButKeepsWhatWasRead) {
    auto first = control(4001);
    first->textValue = "9";
    // Left empty, so reading the overlay's first parameter fails.
    auto emptyFile = control(4002);
    auto third = control(4003);
    third->textValue = "5";
    chain.addedFilters() = {
        effect("a", {parameter(kFilterInteger, kControlTextField, 4001, "n")}, {first}),
        effect("overlay",
               {parameter(kFilterText, kControlFileField, 4002),
                parameter(kFilterInteger, kControlTextField, 4003)},
               {emptyFile, third})};
    EXPECT_EQ(chain.updateFiltersConfig(), -1);
    EXPECT_EQ(chain.addedFilters()[0]->filter().parameters[0].CurrentValue.integer, 9);
    // The field holds 5, but it comes after the failure and is not read, so the parameter keeps
    // its initial 0.
    EXPECT_EQ(chain.addedFilters()[1]->filter().parameters[1].CurrentValue.integer, 0);
    // A failed reading yields no chain at all, not a shortened one with the effects that did work.
    EXPECT_EQ(chain.filtersPara(), std::nullopt);
}

TEST_F(ChainFixture, NoEffectsGiveNoChain) {
    EXPECT_EQ(chain.updateFiltersConfig(), 0);
    // nullopt and not an empty string, so a caller can tell that there is nothing to pass on.
    EXPECT_EQ(chain.filtersPara(), std::nullopt);
}

TEST_F(ChainFixture, ChainOfControlledEffects) {
    auto sigma = control(4001);
    // No test step calls updateFiltersConfig here: filtersPara reads the controls itself, which is
    // how the 3.0 reaches the chain as sigma=3.000000.
    sigma->slider = 3.0;
    auto logo = control(4002);
    logo->textValue = "/pics/logo.png";
    FilterParameter picture = parameter(kFilterText, kControlFileField, 4002);
    picture.IsKeyValue = false;
    // With kControlNone no control is consulted, so the 10 and 20 set here go into the chain
    // unchanged.
    FilterParameter x = parameter(kFilterInteger, kControlNone, 0);
    x.IsKeyValue = false;
    x.CurrentValue.integer = 10;
    FilterParameter y = x;
    y.CurrentValue.integer = 20;
    chain.addedFilters() = {
        effect("gblur", {parameter(kFilterReal, kControlSlider, 4001, "sigma")}, {sigma}),
        effect("overlay", {picture, x, y}, {logo}), effect("negate", {})};
    // Overlay needs a second input, so the text is more than a comma list. The label [overlayin]
    // closes the running chain after gblur, movie loads the picture as [logo], and overlay joins
    // the two at 10:20. The picture path is used up by movie and does not appear among overlay's
    // own values. An effect without parameters, like negate, is its name alone, with no equals
    // sign.
    EXPECT_EQ(chain.filtersPara(),
              "gblur=sigma=3.000000[overlayin];movie=\\'/pics/logo.png\\'[logo];"
              "[overlayin][logo]overlay=10:20,negate");
}

// Builds the subtitle effect, whose first parameter selects the source: mode 0 uses the subtitles
// inside the video, mode 1 an external file. The mode only steers the result and does not appear
// in the filter text.
std::shared_ptr<VideoFilter>
subtitleEffect(int mode, const std::string& path,
               std::vector<std::shared_ptr<FilterControl>> controls = {}) {
    FilterParameter modeParameter = parameter(kFilterInteger, kControlRadioMatrix, 4001, "mode");
    modeParameter.IsKeyValue = false;
    modeParameter.CurrentValue.integer = mode;
    FilterParameter file = parameter(kFilterText, kControlFileField, 4002, "filename");
    file.CurrentValue.text = path;
    return effect("subtitles", {modeParameter, file}, std::move(controls));
}

TEST_F(ChainFixture, SubtitleEffectByMode) {
    chain.setSourceFile("/v/clip.mkv");
    // Set from the beginning, so the mode 0 checks also show that charenc is not written for the
    // video's own subtitles.
    charset = "WINDOWS-1252";

    subtitleStreams = 0;
    // getFilterPara works from the stored values, so these effects need no controls. A video with
    // no subtitle stream has nothing to draw, and the result is nullopt.
    EXPECT_EQ(chain.getFilterPara(*subtitleEffect(0, "")), std::nullopt);
    subtitleStreams = 2;
    // For its own subtitles the video itself is named as the subtitle file, which is why the
    // source file has to be set first.
    EXPECT_EQ(chain.getFilterPara(*subtitleEffect(0, "")), "subtitles=filename=\\'/v/clip.mkv\\'");

    // The comma in the path is escaped so that it does not end the filter.
    EXPECT_EQ(chain.getFilterPara(*subtitleEffect(1, "/s/a,b.srt")),
              "subtitles=filename=\\'/s/a\\,b.srt\\':charenc=\\'WINDOWS-1252\\'");
    charset.clear(); // an unknown character set leaves charenc out
    EXPECT_EQ(chain.getFilterPara(*subtitleEffect(1, "/s/a.srt")),
              "subtitles=filename=\\'/s/a.srt\\'");
    EXPECT_EQ(chain.getFilterPara(*subtitleEffect(1, "")), std::nullopt);

    // A mode other than 0 and 1 adds no options and leaves the bare filter name.
    EXPECT_EQ(chain.getFilterPara(*subtitleEffect(5, "")), "subtitles");
}

// An empty file field normally makes the reading fail. The subtitle effect is the exception, but
// only in mode 0, where the path is not used.
TEST_F(ChainFixture, SubtitleFileFieldMayBeEmptyOnlyForTheVideosOwnSubtitles) {
    subtitleStreams = 1;
    chain.setSourceFile("/v/clip.mkv");
    auto mode = control(4001);
    auto file = control(4002);
    chain.addedFilters() = {effect("hflip", {}), subtitleEffect(0, "", {mode, file})};

    // The control's row replaces the mode 0 given to subtitleEffect when the chain is read. The
    // failure also takes away hflip, which would have been valid alone.
    mode->row = 1; // an external file, but none chosen: no chain at all
    EXPECT_EQ(chain.filtersPara(), std::nullopt);

    // Only the control changes. The next call reads it again, so the earlier failure leaves
    // nothing behind that has to be reset.
    mode->row = 0;
    EXPECT_EQ(chain.filtersPara(), "hflip,subtitles=filename=\\'/v/clip.mkv\\'");
}

TEST(SubtitleCharsetTest, DetectsTheFilesCharacterSet) {
    fixtures::TempHome home;
    const std::string path = home.path() + "/sub.srt";
    // Detection needs enough letters outside ASCII to go on; plain ASCII text would look the same
    // in many character sets. The literal reaches the file as UTF-8 bytes only while this source
    // is itself kept in UTF-8.
    std::ofstream(path) << "1\n00:00:00,000 --> 00:00:01,000\nGrüße aus Köln, schön, daß es "
                           "läuft. Über Öl und Äpfel.\n";
    EXPECT_EQ(detectSubtitleCharset(path), "UTF-8");
    // A file that cannot be read gives the empty string, the same value that makes the chain leave
    // out charenc.
    EXPECT_EQ(detectSubtitleCharset(home.path() + "/missing.srt"), "");
}

} // namespace
