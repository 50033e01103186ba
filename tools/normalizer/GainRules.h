#pragma once
// The pure rules of the gain adapter: which program handles a file, its command lines, and how
// its output turns into an analysis. Kept apart from process handling so they can be tested
// on their own.
#include "AnalyzedData.h"

#include <QString>
#include <QStringList>

namespace normalizer {

enum class GainProgram { None = 0, Wav, AacMp3 };

// The WAV program takes files whose extension is exactly "wav"; every other file, "WAV" and
// "wave" included, goes to the AAC/MP3 program.
GainProgram programForFile(const QString& path);

// Path of the program below the helpers folder, e.g. "wavAndAacGain/WavGainApp".
QString programRelativePath(GainProgram program);

// "%f" of (target - 89), in the C locale.
QString gainArgument(double targetVolume);

QStringList analysisArguments(GainProgram program, double targetVolume, const QString& path);
QStringList changeArguments(GainProgram program, double targetVolume, bool avoidClipping,
                            const QString& path);

// The analysis record for target `targetVolume` from a program's output.
_AnalyzedData analysisFromOutput(GainProgram program, double targetVolume, const QString& output);

// The target a change uses: raised by 1 dB for the AAC/MP3 program with avoid clipping on, when
// the target and the last analysis's volume agree in whole dB and that analysis clipped.
double changeTarget(GainProgram program, double targetVolume, bool avoidClipping,
                    const _AnalyzedData& lastAnalysis);

} // namespace normalizer
