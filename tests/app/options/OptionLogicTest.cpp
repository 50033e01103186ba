// The plain logic beside the option windows: the form model, the name check, the digit field.
#include "EncodingTask.h"
#include "KNXCustomTexFieldFormatter.h"
#include "OptionFields.h"
#include "OptionFormModel.h"
#include "OutputTexts.h"
#include "ProfileNameCheck.h"
#include "TempHome.h"
#include "UserDefaultsKeys.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace options;
namespace keys = platform::defaults_keys;

namespace {

// The crop limits and bit rates expected further down are worked out from this size and these
// levels, so changing them breaks those tests. Fields not set here are zero.
ConversionOption pictureRecord() {
    ConversionOption record{};
    record.nSourceWidth = 320;
    record.nSourceHeight = 240;
    record.nVideoBitRateLevel = 2.5f;
    record.nVideoBitRateLevel3 = 100.0f;
    std::strcpy(record.cVideoCodec, "libx264");
    std::strcpy(record.cAudioCodec, "aac");
    std::strcpy(record.QualityName, "Standard");
    record.nVideoPadColor = 0x336699;
    return record;
}

// Plays the part of the combo boxes, with the record's own values as the selection. The last two
// entries are the codec values used when nothing is selected.
FormChoices choicesOf(const ConversionOption& record) {
    return {record.cVideoCodec, record.cAudioCodec, record.nAudioChannel, "auto", "auto"};
}

} // namespace

TEST(OptionFormModel, LoadThenSaveGivesBackEveryMirroredField) {
    fixtures::TempHome home;
    OptionFormModel model(OptionFormModel::Flavour::Dialog);
    ConversionOption record = pictureRecord();
    // Every mirrored field gets a value of its own.
    int next = 1;
    for (const OptionField& entry : optionFields()) {
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(record.*member)>;
                // Byte fields can only get 1 or 0 by position. The other types get three times
                // their position (3, 6, 9 and so on), so two swapped fields show up as wrong
                // numbers.
                if constexpr (std::is_same_v<T, uint8_t>)
                    record.*member = static_cast<uint8_t>(next % 2);
                else
                    record.*member = static_cast<T>(next * 3);
            },
            entry.field);
        ++next;
    }
    // Set after the loop and before choicesOf reads the record, so that 2 is passed on as the
    // selected channel.
    record.nAudioChannel = 2;
    model.load(record);
    // Has to follow load, which leaves this flag off.
    model.defaults().setOptionFlag(keys::kOptAdvBitRate, true); // so the levels are saved too
    // Starts as zeros, so a mirrored field that save skips fails the comparison, unless its test
    // value is 0 as well.
    ConversionOption saved{};
    std::strcpy(saved.QualityName, "kept");
    model.save(saved, choicesOf(record));
    for (const OptionField& entry : optionFields()) {
        std::visit([&](auto member) { EXPECT_EQ(saved.*member, record.*member) << entry.key; },
                   entry.field);
    }
    EXPECT_STREQ(saved.cVideoCodec, "libx264");
    EXPECT_EQ(saved.nAudioChannel, 2);
    EXPECT_EQ(saved.nVideoPadColor, 0x336699);
    EXPECT_STREQ(saved.QualityName, "kept"); // never written back
    // load writes the colour with eight hex digits, while a picked colour is written with six.
    EXPECT_EQ(model.defaults().optionText(keys::kOptPadColor), "0x00336699");
    EXPECT_EQ(model.defaults().optionText(keys::kOptProfileName), "Standard");
}

// A typed level goes into the defaults at once, but it reaches a record only while the advanced
// flag is on. The same typed 30 is therefore used twice: the first save ignores it, and the later
// recompute takes it over.
TEST(OptionFormModel, LevelsAreSavedOnlyWithAdvancedBitRate) {
    fixtures::TempHome home;
    OptionFormModel model(OptionFormModel::Flavour::Dialog);
    ConversionOption record = pictureRecord();
    model.load(record);
    EXPECT_FALSE(model.defaults().optionFlag(keys::kOptAdvBitRate)); // off when a form opens
    // StoredRecompute tells the caller that the default bit rate depends on this field and has to
    // be worked out again.
    EXPECT_EQ(model.storeFieldText(kTagBitRateLevel, "30", record), StoreResult::StoredRecompute);
    EXPECT_FLOAT_EQ(model.defaults().optionFloat(keys::kOptVideoBitRateLevel), 30.0f);
    ConversionOption off = record;
    model.save(off, choicesOf(record));
    EXPECT_FLOAT_EQ(off.nVideoBitRateLevel, 2.5f);

    model.defaults().setOptionFlag(keys::kOptAdvBitRate, true);
    ConversionOption on = record;
    // Gives 2350 here: 320 x 240 x 30 + 102400 = 2406400, divided by 1024 is 2350, times 1000 is
    // 2350000 bit/s, which is 2350 kbit/s. The call also writes the level into the record it is
    // given.
    const int kbps = model.recomputeDefaultBitRate(on, choicesOf(record));
    EXPECT_FLOAT_EQ(on.nVideoBitRateLevel, 30.0f);
    // (320 x 240 x 30 + 100 x 1024) / 1024 x 1000 bit/s
    EXPECT_EQ(kbps, static_cast<int>((320.0f * 240 * 30 + 100 * 1024) / 1024 * 1000) / 1000);
    EXPECT_EQ(model.defaults().optionInt(keys::kOptOriginalBitRate), kbps);
}

TEST(OptionFormModel, TypedTextsByTag) {
    fixtures::TempHome home;
    OptionFormModel model(OptionFormModel::Flavour::Dialog);
    const ConversionOption record = pictureRecord();
    model.load(record);
    // `stored` is what the defaults hold after the row. For a refused text that is the value from
    // before, not the typed one.
    struct Case {
        int tag;
        const char* text;
        StoreResult result;
        const char* key;
        double stored;
    };
    // The rows share one model, so their order matters. Crop right is judged against the 200
    // stored for crop left just before it: 118 leaves 320 - 200 - 118 = 2 pixels and passes. Crop
    // top 239 leaves 1 of 240 rows and is refused. An unknown tag is ignored and stores nothing.
    const Case cases[] = {
        {kTagCustomFrameRate, "29.97", StoreResult::Stored, keys::kOptCustomFrameRate, 29.97},
        {kTagAudioBitRate, "128.9", StoreResult::Stored, keys::kOptAudioCustomBitRate, 128.9},
        {kTagCustomWidth, "640", StoreResult::StoredRecompute, keys::kOptCustomWidth, 640},
        {kTagVolume, "300", StoreResult::Stored, keys::kOptAudioVolume, 300},
        {kTagPadTop, "-4", StoreResult::RefusedNegative, keys::kOptPadTop, 0},
        {kTagCropLeft, "-1", StoreResult::RefusedNegative, keys::kOptCropLeft, 0},
        {kTagCropLeft, "200", StoreResult::Stored, keys::kOptCropLeft, 200},
        // 320 - 200 - 119 leaves 1 pixel: refused, the last valid value stays.
        {kTagCropRight, "119", StoreResult::RefusedOutOfPicture, keys::kOptCropRight, 0},
        {kTagCropRight, "118", StoreResult::Stored, keys::kOptCropRight, 118},
        {kTagCropTop, "239", StoreResult::RefusedOutOfPicture, keys::kOptCropTop, 0},
        {9999, "5", StoreResult::Ignored, keys::kOptCropBottom, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " " + c.text);
        EXPECT_EQ(model.storeFieldText(c.tag, c.text, record), c.result);
        // The tolerance is for values such as 29.97 and 128.9, which a float cannot hold exactly.
        EXPECT_NEAR(model.defaults().optionFloat(c.key), c.stored, 1e-4);
    }
    ConversionOption saved = record;
    model.save(saved, choicesOf(record));
    // The defaults keep 128.9 in full; the fraction is lost only when save fills the record.
    EXPECT_EQ(saved.nAudioCustomBitRate, 128); // truncated
}

TEST(OptionFormModel, PickedColourAndItsTexts) {
    fixtures::TempHome home;
    OptionFormModel model(OptionFormModel::Flavour::Dialog);
    ConversionOption record = pictureRecord();
    model.load(record);
    // A picked colour is stored as six hex digits. save has to parse that form, and the next load
    // replaces it with the eight-digit one, so both spellings must give the same colour.
    model.setPadColor(QColor(255, 0, 0));
    EXPECT_EQ(model.defaults().optionText(keys::kOptPadColor), "0xff0000");
    model.save(record, choicesOf(record));
    EXPECT_EQ(record.nVideoPadColor, 0xff0000);
    model.load(record);
    EXPECT_EQ(model.defaults().optionText(keys::kOptPadColor), "0x00ff0000");
    EXPECT_EQ(model.padQColor(), QColor(255, 0, 0));
}

// The codec name is translated both ways: load turns the hardware encoder into libx264 for
// display, and saving libx264 gives the hardware name again. Empty codec texts and channel -1
// stand for no selection and end up as the two fallback values and channel 0.
TEST(OptionFormModel, PaneShowsHardwareH264AsLibx264AndWritesItBack) {
    fixtures::TempHome home;
    OptionFormModel pane(OptionFormModel::Flavour::Pane);
    ConversionOption record = pictureRecord();
    std::strcpy(record.cVideoCodec, "h264_videotoolbox");
    pane.load(record);
    EXPECT_EQ(pane.videoCodec(), "libx264");
    ConversionOption saved = record;
    pane.save(saved, {"libx264", "aac", 0, "auto", "auto"});
    EXPECT_STREQ(saved.cVideoCodec, "h264_videotoolbox");
    // Nothing selected: the first item's value.
    pane.save(saved, {"", "", -1, "auto", "auto"});
    EXPECT_STREQ(saved.cVideoCodec, "auto");
    EXPECT_STREQ(saved.cAudioCodec, "auto");
    EXPECT_EQ(saved.nAudioChannel, 0);
}

TEST(ProfileNameCheck, RefusesNamesThatBreakTheFilesOrExist) {
    const auto existing = [](const QString& name) {
        return name.compare("My Preset", Qt::CaseInsensitive) == 0;
    };
    // `problem` is the key of the message; an empty one means that the name is accepted.
    struct Case {
        QString name;
        const char* problem;
    };
    // Names serve as section names in the ini files, so a closing bracket, an equals sign or a
    // line break is refused anywhere, an opening bracket only in front. The length limit counts
    // UTF-8 bytes: 255 pass, 256 do not.
    const Case cases[] = {
        {"Small screen", ""},
        {QString::fromUtf8("Écran réduit"), ""},
        {"a]b", "ProfileNameBadCharacter"},
        {"a=b", "ProfileNameBadCharacter"},
        {"[a", "ProfileNameLeadingBracket"},
        {"a[b", ""},
        {"one\ntwo", "ProfileNameLineBreak"},
        {"one\rtwo", "ProfileNameLineBreak"},
        {QString(255, 'x'), ""},
        {QString(256, 'x'), "ProfileNameTooLong"},
        {QString(128, QChar(0xe9)), "ProfileNameTooLong"}, // 256 bytes in UTF-8
        {"MY PRESET", "ProfileNameExists"},
        {"", "ProfileNameEmpty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(20).toStdString());
        EXPECT_EQ(profileNameProblem(c.name, existing), QString::fromUtf8(c.problem));
    }
}

TEST(DigitField, TwoDigitFieldsAndCorrections) {
    KNXCustomTexFieldFormatter formatter;
    formatter.setMaximumLength(2);
    QString judged;
    // Agrees to everything and keeps the text it was asked about, so any refusal below comes from
    // the formatter itself.
    formatter.setDelegate([&](const QString& text) {
        judged = text;
        return true;
    });
    QString corrected;
    int cursor = -1;
    // "5" then "7" typed at the end: 57 reaches the judge.
    EXPECT_TRUE(formatter.isPartialStringValid("57", 2, "5", 1, 0, &corrected, &cursor));
    EXPECT_EQ(judged, "57");
    // Two digits fit the maximum length and the delegate would agree, yet 75 is refused where 57
    // passed.
    EXPECT_FALSE(formatter.isPartialStringValid("75", 2, "7", 1, 0, &corrected, &cursor));
    EXPECT_FALSE(formatter.isPartialStringValid("571", 3, "57", 2, 0, &corrected, &cursor));
    EXPECT_EQ(cursor, -1); // at the end: refused, nothing corrected
    // The refused letter also leaves an error text, which says "not a number".
    EXPECT_FALSE(formatter.isPartialStringValid("5a", 2, "5", 1, 0, &corrected, &cursor));
    EXPECT_EQ(formatter.errorDescription(), QString::fromUtf8("不是数字"));
    // "98" typed over the selected "5" of "57": the new part is cut to what fits before the
    // rest of the old text, and the cursor follows it.
    EXPECT_FALSE(formatter.isPartialStringValid("987", 2, "57", 0, 1, &corrected, &cursor));
    // The selected 5 is replaced, so the old 7 stays and takes one of the two places. Only the 9
    // of "98" fits before it, which gives 97 with the cursor behind the 9.
    EXPECT_EQ(corrected, "97");
    EXPECT_EQ(cursor, 1);
}

// Refusals come back as Invalid rather than Intermediate. A QLineEdit drops an edit judged Invalid
// but would keep an Intermediate one in the field.
TEST(DigitField, AsALineEditValidator) {
    KNXCustomTexFieldFormatter formatter;
    formatter.setMaximumLength(2);
    formatter.setDelegate([](const QString&) { return true; });
    QString text = "4";
    int pos = 1;
    EXPECT_EQ(formatter.validate(text, pos), QValidator::Acceptable);
    // Text and position are set anew before each call, because validate takes both by reference
    // and may change them.
    text = "4x";
    pos = 2;
    EXPECT_EQ(formatter.validate(text, pos), QValidator::Invalid);
    text = "45";
    pos = 2;
    EXPECT_EQ(formatter.validate(text, pos), QValidator::Acceptable);
    text = "456";
    pos = 3;
    EXPECT_EQ(formatter.validate(text, pos), QValidator::Invalid);
}

TEST(TaskOutputTexts, AudioOnlyAndPictureRows) {
    EncodingTask task;
    // Every size below is this duration times a bit rate, with 10 percent added.
    task.setDbDuration(10.0);
    ConversionOption audio{};
    audio.bDisableVideo = 1;
    audio.bAudioCustomBitRate = 1;
    audio.nAudioCustomBitRate = 0; // still a number in the row, not " kbps"
    std::strcpy(audio.TargetType, "mp3");
    task.setOutputOption(&audio);
    outputtexts::refresh(task);
    // With the video disabled, the video bit rate text shows the audio rate instead.
    EXPECT_EQ(task.sOutVideoBitrate(), "0 kbps");
    EXPECT_EQ(task.sOutResolution(), "--");
    EXPECT_EQ(task.sOutSize(), "0Bytes");
    EXPECT_EQ(task.sOutExtension(), "mp3");
    audio.bAudioCustomBitRate = 0;
    audio.nSourceAudioBitRate = 128000;
    task.setOutputOption(&audio);
    outputtexts::refresh(task);
    // Without a custom rate the text names no number, but the size is still worked out from the
    // source's audio rate.
    EXPECT_EQ(task.sOutVideoBitrate(), "Original");
    // That makes 176000 bytes, so a KB counts 1000 bytes here.
    EXPECT_EQ(task.sOutSize(), "176.00KB"); // 10 s x 128000 bit/s x 1.1 / 8

    ConversionOption picture = pictureRecord();
    // Option 9 takes the custom width and height in place of the 320x240 source size.
    picture.nVideoRiszeOption = 9;
    picture.nVideoCustomSizeX = 640;
    picture.nVideoCustomSizeY = 360;
    picture.bVideoCustomBitRate = 1;
    picture.nVideoCustomBitRate = 1000;
    picture.bDisableAudio = 1;
    task.setOutputOption(&picture);
    outputtexts::refresh(task);
    EXPECT_EQ(task.sOutResolution(), "640x360");
    EXPECT_EQ(task.sOutVideoBitrate(), "1000 kbps");
    // 1375000 bytes, rounded to two decimals.
    EXPECT_EQ(task.sOutSize(), "1.38MB"); // audio off: 10 s x 1 Mbit/s x 1.1 / 8
}
