/*
 * Shell scripts stand in for the two gain programs, so these tests check what the adapter passes
 * to them and how it turns their text into a record, without decoding audio. A test typically
 * writes a dummy file, calls analyzeFile or modifyFile, then compares the result, the record and
 * the logged arguments. Analysis stores the target minus the recommended change as the volume,
 * while modifyFile stores the target it used, even on failure. The record passed in also
 * influences the next change, so tests set it up before calling modifyFile.
 */
#include "ANCommonGainAdapter.h"

#include "ScriptedGainPrograms.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Stream = ScriptedGainPrograms::Stream;

namespace {

// With a target of 89 the first change value gives a volume of 89 + 2.14 = 91.14. The second line
// also contains "change:", so reading the wrong one would give 90.
const QByteArray kAacOutput = "Recommended \"Track\" dB change: -2.140000\n"
                              "Recommended \"Track\" mp3 gain change: -1\n"
                              "Max PCM sample at current gain: 1000\n";
// For a target of 89 this gives a volume of 86, for 92.5 it gives 89.5.
const QByteArray kWavOutput = "Recommended gain change: 3.000000 dB\n"
                              "sllScaleValue: 1.412538\nsllPeakValue: 30000\n";

// Members are built in declaration order, so programs has redirected QK_HELPERS_DIR before adapter
// is fetched, and it restores the variable last on teardown. The adapter is the process-wide
// instance and is not owned here.
class AdapterWithScriptedPrograms : public testing::Test {
protected:
    void SetUp() override {
        // Both programs start on the stream the adapter reads for them. Tests that need another
        // text, stream or exit code install over these.
        programs.install("WavGainApp", kWavOutput, Stream::StandardError);
        programs.install("aacgain", kAacOutput, Stream::StandardOutput);
    }

    // The content does not matter because the scripts log the path and never open the file. Asking
    // for the same name again truncates the same file.
    QString mediaFile(const QString& name) {
        const QString path = media.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not really audio");
        return path;
    }

    static QByteArray digest(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    ScriptedGainPrograms programs;
    QTemporaryDir media;
    ANCommonGainAdapter* adapter = ANCommonGainAdapter::shareInstance();
};

TEST(ANCommonGainAdapter, OneInstancePerProcess) {
    EXPECT_EQ(ANCommonGainAdapter::shareInstance(), ANCommonGainAdapter::shareInstance());
}

TEST_F(AdapterWithScriptedPrograms, AnalysisOfAnMp3ReadsStandardOutput) {
    const QString file = mediaFile("song.mp3");
    _AnalyzedData data;
    adapter->analyzeFile(file, 89.0, &data);
    EXPECT_NEAR(data.originalVolume, 91.14, 1e-9);
    EXPECT_NEAR(data.trackGain, -2.14, 1e-9);
    EXPECT_FALSE(data.clipping);
    // The number is the target minus 89, so it is zero here and 3.5 for the target of 92.5 in the
    // wav test.
    EXPECT_EQ(programs.calls("aacgain"), QList<QStringList>({{"-d", "0.000000", file}}));
    EXPECT_TRUE(programs.calls("WavGainApp").isEmpty());
}

TEST_F(AdapterWithScriptedPrograms, AnalysisOfAWavReadsStandardError) {
    const QString file = mediaFile("song.wav");
    _AnalyzedData data;
    adapter->analyzeFile(file, 92.5, &data);
    EXPECT_NEAR(data.originalVolume, 89.5, 1e-9);
    EXPECT_NEAR(data.trackGain, 3.0, 1e-9);
    EXPECT_TRUE(data.clipping); // 1.412538 >= 32767 / 30001
    EXPECT_EQ(programs.calls("WavGainApp"), QList<QStringList>({{"-n", "-g", "3.500000", file}}));
}

// Swapping the streams leaves nothing on the one the adapter reads, so the change label is missing
// and the volume falls back to -1.
TEST_F(AdapterWithScriptedPrograms, TheOtherStreamIsNotRead) {
    programs.install("WavGainApp", kWavOutput, Stream::StandardOutput);
    programs.install("aacgain", kAacOutput, Stream::StandardError);
    _AnalyzedData data;
    adapter->analyzeFile(mediaFile("a.wav"), 89.0, &data);
    EXPECT_EQ(data.originalVolume, -1.0);
    adapter->analyzeFile(mediaFile("b.mp3"), 89.0, &data);
    EXPECT_EQ(data.originalVolume, -1.0);
}

TEST_F(AdapterWithScriptedPrograms, OnlyLowerCaseWavGoesToTheWavProgram) {
    _AnalyzedData data;
    for (const char* name : {"a.wav", "b.WAV", "c.wave"})
        adapter->analyzeFile(mediaFile(name), 89.0, &data);
    const QList<QStringList> wavCalls = programs.calls("WavGainApp");
    const QList<QStringList> aacCalls = programs.calls("aacgain");
    ASSERT_EQ(wavCalls.size(), 1);
    EXPECT_TRUE(wavCalls[0].last().endsWith("/a.wav"));
    ASSERT_EQ(aacCalls.size(), 2);
    EXPECT_TRUE(aacCalls[0].last().endsWith("/b.WAV"));
    EXPECT_TRUE(aacCalls[1].last().endsWith("/c.wave"));
}

TEST_F(AdapterWithScriptedPrograms, ChangeVectorsAndRecord) {
    const QString wav = mediaFile("a.wav");
    const QString mp3 = mediaFile("b.mp3");
    // 70 and 89 differ in whole dB, so the clipping flag does not raise the target. modifyFile
    // overwrites the record, so it is set again before the later calls, which would otherwise
    // start from 89 without clipping.
    _AnalyzedData data{70.0, 19.0, true};
    EXPECT_EQ(adapter->modifyFile(wav, 89.0, false, &data), GainChangeResult::Changed);
    EXPECT_EQ(data.originalVolume, 89.0);
    EXPECT_EQ(data.trackGain, 0.0);
    EXPECT_FALSE(data.clipping);
    data = {70.0, 19.0, true};
    adapter->modifyFile(wav, 89.0, true, &data);
    data = {70.0, 19.0, true};
    adapter->modifyFile(mp3, 89.0, false, &data);
    data = {70.0, 19.0, true};
    adapter->modifyFile(mp3, 89.0, true, &data);
    EXPECT_EQ(programs.calls("WavGainApp"), QList<QStringList>({{"-n", "-g", "0.000000", "-y", wav},
                                                                {"-g", "0.000000", "-y", wav}}));
    EXPECT_EQ(programs.calls("aacgain"), QList<QStringList>({{"-c", "-r", "-d", "0.000000", mp3},
                                                             {"-r", "-k", "-d", "0.000000", mp3}}));
}

TEST_F(AdapterWithScriptedPrograms, RaiseRuleWhenTheLastAnalysisClipped) {
    const QString mp3 = mediaFile("b.mp3");
    // 89.7 and 89.0 share the whole part 89 and the record says clipping, so the target becomes 90
    // and the offset 1. The second record differs in the flag alone and keeps 89.
    _AnalyzedData clipped{89.7, -0.7, true};
    adapter->modifyFile(mp3, 89.0, true, &clipped);
    EXPECT_EQ(clipped.originalVolume, 90.0);
    _AnalyzedData clean{89.7, -0.7, false};
    adapter->modifyFile(mp3, 89.0, true, &clean);
    EXPECT_EQ(clean.originalVolume, 89.0);
    const QList<QStringList> calls = programs.calls("aacgain");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0][3], "1.000000");
    EXPECT_EQ(calls[1][3], "0.000000");
}

TEST_F(AdapterWithScriptedPrograms, MissingProgramFailsVisiblyAndLeavesTheFile) {
    programs.remove("aacgain");
    const QString mp3 = mediaFile("b.mp3");
    const QByteArray before = digest(mp3);
    _AnalyzedData data;
    adapter->analyzeFile(mp3, 89.0, &data);
    EXPECT_EQ(data.originalVolume, -1.0);
    // The gain is still computed as target minus volume after a failure: 89 - (-1) = 90.
    EXPECT_EQ(data.trackGain, 90.0);
    data = {80.0, 9.0, false};
    EXPECT_EQ(adapter->modifyFile(mp3, 89.0, false, &data), GainChangeResult::ProgramMissing);
    EXPECT_EQ(data.originalVolume, 89.0); // the record rule holds even so
    EXPECT_EQ(data.trackGain, 0.0);
    EXPECT_EQ(digest(mp3), before);
}

TEST_F(AdapterWithScriptedPrograms, AFailedAnalysisCarriesTheProgramsReason) {
    struct Case {
        QByteArray output;
        GainAnalysisResult expected;
    } cases[] = {
        {kAacOutput, GainAnalysisResult::Measured},
        {"Not measured: too short to measure (less than 0.4 s of sound)\n",
         GainAnalysisResult::TooShort},
        {"Not measured: no audible audio to measure\n", GainAnalysisResult::Silent},
        {"Not measured: cannot open the file\n", GainAnalysisResult::Unreadable},
        {"", GainAnalysisResult::Unreadable},
    };
    for (const Case& c : cases) {
        // The bool becomes the exit code: 1 for texts that begin with "Not", 0 for the others. The
        // empty text therefore exits with 0 and must still count as Unreadable.
        programs.install("aacgain", c.output, Stream::StandardOutput, c.output.startsWith("Not"));
        _AnalyzedData data;
        EXPECT_EQ(adapter->analyzeFile(mediaFile("b.m4a"), 89.0, &data), c.expected)
            << c.output.toStdString();
        EXPECT_EQ(data.originalVolume == -1.0, c.expected != GainAnalysisResult::Measured);
    }
    programs.remove("aacgain");
    _AnalyzedData data;
    EXPECT_EQ(adapter->analyzeFile(mediaFile("b.m4a"), 89.0, &data),
              GainAnalysisResult::ProgramMissing);
}

TEST_F(AdapterWithScriptedPrograms, FailingProgramIsReported) {
    // A nonzero exit code is reported as ProgramFailed, yet the record takes the target of 89,
    // just as it does when the program is missing.
    programs.install("WavGainApp", "Not changed: disk full\n", Stream::StandardError, 3);
    _AnalyzedData data;
    EXPECT_EQ(adapter->modifyFile(mediaFile("a.wav"), 89.0, false, &data),
              GainChangeResult::ProgramFailed);
    EXPECT_EQ(data.originalVolume, 89.0);
}

TEST_F(AdapterWithScriptedPrograms, InvalidUtf8CountsAsEmptyOutput) {
    // The first line alone would parse as -2 and give 91, but the two invalid bytes after it cause
    // the whole text to be dropped.
    programs.install("aacgain", "Recommended \"Track\" dB change: -2\n\xff\xfe\n",
                     Stream::StandardOutput);
    _AnalyzedData data;
    adapter->analyzeFile(mediaFile("b.mp3"), 89.0, &data);
    EXPECT_EQ(data.originalVolume, -1.0);
}

TEST_F(AdapterWithScriptedPrograms, PathIsOneArgumentWhateverItHolds) {
    // A shell would split or expand the quotes, the semicolon and $(x), and a loose -y would look
    // like an option. The path must reach the program unchanged as its last argument.
    const QString odd = mediaFile("it's a \"song\"; $(x) -y.mp3");
    _AnalyzedData data;
    adapter->analyzeFile(odd, 89.0, &data);
    const QList<QStringList> calls = programs.calls("aacgain");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].last(), odd);
}

TEST_F(AdapterWithScriptedPrograms, CallsFromSeveralThreadsAtOnce) {
    std::vector<QString> files;
    for (int i = 0; i < 8; ++i)
        files.push_back(mediaFile(QString("song%1.%2").arg(i).arg(i % 2 ? "mp3" : "wav")));
    // Sized before the threads start, so no reallocation moves an element while a thread writes to
    // it.
    std::vector<_AnalyzedData> results(files.size());
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while threads run. Each thread
    // writes its own element, so the results need no lock.
    for (size_t i = 0; i < files.size(); ++i)
        threads.emplace_back([&, i] { adapter->analyzeFile(files[i], 89.0, &results[i]); });
    for (std::thread& t : threads)
        t.join();
    // Odd indices are mp3 (89 + 2.14) and even ones wav (89 - 3), so output that reached the wrong
    // caller would show up as the other value.
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_NEAR(results[i].originalVolume, i % 2 ? 91.14 : 86.0, 1e-9) << i;
}

} // namespace
