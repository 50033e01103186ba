// The adapter over the real gain programs of this build (skipped when they are not built).
#include "ANCommonGainAdapter.h"

#include "Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

#ifdef QK_HAVE_GAIN_PROGRAMS
// A constant is used instead of an #ifdef around the tests, so they compile in either build and
// report themselves as skipped when the programs are absent.
constexpr bool kHaveGainPrograms = true;
#else
constexpr bool kHaveGainPrograms = false;
#endif

// Tests change their files, so they work on copies and the generated fixture stays as it was.
// QFile::copy does not overwrite an existing file, so a name can be used once per folder.
QString copyOf(const std::string& fixture, const QTemporaryDir& dir, const QString& name) {
    const QString target = dir.filePath(name);
    EXPECT_TRUE(QFile::copy(QString::fromStdString(fixture), target));
    return target;
}

TEST(AdapterWithGainPrograms, AnalyseChangeAndAnalyseAgain) {
    if (!kHaveGainPrograms)
        GTEST_SKIP() << "gain programs not part of this build";
    const std::string source = fixtures::generate(
        "normalizer-tone.wav",
        {"-f", "lavfi", "-i", "sine=frequency=997:sample_rate=44100:duration=3", "-ac", "2"});
    const std::string mp3 = fixtures::generate(
        "normalizer-tone.mp3", {"-f", "lavfi", "-i", "sine=frequency=997:duration=3", "-ac", "2",
                                "-c:a", "libmp3lame", "-b:a", "128k"});
    QTemporaryDir dir;
    ANCommonGainAdapter* adapter = ANCommonGainAdapter::shareInstance();
    struct Case {
        QString file;
        double tolerance;
    };
    // The upper-case .WAV copy takes the route of the aacgain program, so wav data is tried
    // through both. Gain in an mp3 moves in steps of 1.5 dB, so the nearest step can miss the
    // target by 0.75 dB, which 0.76 allows.
    for (const Case& c :
         {Case{copyOf(source, dir, "tone.wav"), 0.3}, Case{copyOf(source, dir, "tone.WAV"), 0.3},
          Case{copyOf(mp3, dir, "tone.mp3"), 0.76}}) {
        _AnalyzedData data;
        adapter->analyzeFile(c.file, 89.0, &data);
        // Stops at a failed measurement, which the sum below would not notice: with a volume of -1
        // the gain is 90, and the two still add up to 89.
        ASSERT_NE(data.originalVolume, -1.0) << c.file.toStdString();
        EXPECT_NEAR(data.originalVolume + data.trackGain, 89.0, 1e-9);
        // The change puts 92 into the record without measuring, so the analysis that follows is
        // what shows that the audio really moved.
        EXPECT_EQ(adapter->modifyFile(c.file, 92.0, false, &data), GainChangeResult::Changed);
        EXPECT_EQ(data.originalVolume, 92.0);
        adapter->analyzeFile(c.file, 92.0, &data);
        EXPECT_NEAR(data.trackGain, 0.0, c.tolerance) << c.file.toStdString();
    }
    // Hidden files are counted too, so a temporary file left behind by a program would raise the
    // total above the three copies.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// Many short system sounds are below the meter's 0.4 s block: they are not silent, and the
// caller learns which of the two it is.
TEST(AdapterWithGainPrograms, AShortSoundIsTooShortAndSilenceIsSilent) {
    if (!kHaveGainPrograms)
        GTEST_SKIP() << "gain programs not part of this build";
    const std::vector<std::string> shortTone = {
        "-f", "lavfi", "-i", "sine=frequency=997:sample_rate=44100:duration=0.2", "-ac", "2"};
    // The same tone encoded as AAC sends a too short but audible sound through the second program
    // as well.
    std::vector<std::string> shortAac = shortTone;
    shortAac.insert(shortAac.end(), {"-c:a", "aac", "-b:a", "128k"});
    // Two seconds is well above the 0.4 s block, so length cannot be the reason this file has no
    // measurement.
    const std::vector<std::string> silence = {"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo",
                                              "-t", "2"};
    QTemporaryDir dir;
    struct Case {
        QString file;
        GainAnalysisResult expected;
    } cases[] = {
        {copyOf(fixtures::generate("normalizer-tone-0.2s.wav", shortTone), dir, "beep.wav"),
         GainAnalysisResult::TooShort},
        {copyOf(fixtures::generate("normalizer-tone-0.2s.m4a", shortAac), dir, "beep.m4a"),
         GainAnalysisResult::TooShort},
        {copyOf(fixtures::generate("normalizer-silence.wav", silence), dir, "quiet.wav"),
         GainAnalysisResult::Silent},
    };
    for (const Case& c : cases) {
        _AnalyzedData data;
        EXPECT_EQ(ANCommonGainAdapter::shareInstance()->analyzeFile(c.file, 89.0, &data),
                  c.expected)
            << c.file.toStdString();
        EXPECT_EQ(data.originalVolume, -1.0);
    }
}

TEST(AdapterWithGainPrograms, UnreadableFileIsAFailedAnalysisAndAFailedChange) {
    if (!kHaveGainPrograms)
        GTEST_SKIP() << "gain programs not part of this build";
    QTemporaryDir dir;
    // The name sends plain text to the aacgain program, which is present but finds no audio, so
    // the result is Unreadable and not ProgramMissing.
    const QString text = copyOf(fixtures::textFile(), dir, "notes.mp3");
    ANCommonGainAdapter* adapter = ANCommonGainAdapter::shareInstance();
    _AnalyzedData data;
    EXPECT_EQ(adapter->analyzeFile(text, 89.0, &data), GainAnalysisResult::Unreadable);
    EXPECT_EQ(data.originalVolume, -1.0);
    // The failed analysis left a volume of -1, which shares no whole dB with 89, so avoiding
    // clipping does not raise the target and 89 is recorded.
    EXPECT_EQ(adapter->modifyFile(text, 89.0, true, &data), GainChangeResult::ProgramFailed);
    EXPECT_EQ(data.originalVolume, 89.0);
}

} // namespace
