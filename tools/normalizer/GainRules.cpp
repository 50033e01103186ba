/*
 * Holds the decisions around a gain run as functions without side effects. The program choice
 * comes first and steers the arguments, the clipping test and the target. Volumes are absolute dB
 * values here, but the programs receive them as an offset from the reference, which gainArgument
 * computes for both command lines.
 */
#include "GainRules.h"

#include "GainOutputReader.h"
#include "NumberText.h"

#include <QFileInfo>

#include <cmath>

namespace normalizer {
namespace {

constexpr double kReferenceVolume = 89.0;
constexpr double kFullScale16 = 32767.0;

// The WAV program skips the scale and peak figures when both target and volume are this far
// above the reference.
constexpr double kLoudBothWaysDb = 10.0;

bool wavWouldClip(double targetVolume, double originalVolume, const QString& output) {
    if (targetVolume - kReferenceVolume >= kLoudBothWaysDb &&
        originalVolume - kReferenceVolume >= kLoudBothWaysDb)
        return true;
    const double scale = readLabelValue(output, QStringLiteral("sllScaleValue:"));
    const std::optional<double> peak = findLabelValue(output, QStringLiteral("sllPeakValue:"));
    // Without a peak there is nothing that could clip.
    if (!peak || *peak + 1.0 <= 0.0)
        return false;
    return scale >= kFullScale16 / (*peak + 1.0);
}

// Four steps double the amplitude: a sample of 20000 with 4 steps gives 40000 and clips, with 2
// steps about 28284 and does not. If both figures are missing, the product is negative, so the
// answer is false.
bool aacWouldClip(const QString& output) {
    const double steps =
        readLabelValue(output, QStringLiteral("Recommended \"Track\" mp3 gain change:"));
    const double maxSample =
        readLabelValue(output, QStringLiteral("Max PCM sample at current gain:"));
    return std::pow(2.0, 0.25 * steps) * maxSample > kFullScale16;
}

} // namespace

GainProgram programForFile(const QString& path) {
    return QFileInfo(path).suffix() == QLatin1String("wav") ? GainProgram::Wav
                                                            : GainProgram::AacMp3;
}

QString programRelativePath(GainProgram program) {
    return program == GainProgram::Wav ? QStringLiteral("wavAndAacGain/WavGainApp")
                                       : QStringLiteral("wavAndAacGain/aacgain");
}

// A target of 92 gives "3.000000" and 86.5 gives "-2.500000".
QString gainArgument(double targetVolume) {
    return QString::fromStdString(numbertext::formatFixed(targetVolume - kReferenceVolume, 6));
}

QStringList analysisArguments(GainProgram program, double targetVolume, const QString& path) {
    const QString g = gainArgument(targetVolume);
    if (program == GainProgram::Wav)
        return {QStringLiteral("-n"), QStringLiteral("-g"), g, path};
    return {QStringLiteral("-d"), g, path};
}

// Avoiding clipping drops -n for the WAV program and replaces -c with -k for the other one.
QStringList changeArguments(GainProgram program, double targetVolume, bool avoidClipping,
                            const QString& path) {
    const QString g = gainArgument(targetVolume);
    if (program == GainProgram::Wav) {
        if (avoidClipping)
            return {QStringLiteral("-g"), g, QStringLiteral("-y"), path};
        return {QStringLiteral("-n"), QStringLiteral("-g"), g, QStringLiteral("-y"), path};
    }
    if (avoidClipping)
        return {QStringLiteral("-r"), QStringLiteral("-k"), QStringLiteral("-d"), g, path};
    return {QStringLiteral("-c"), QStringLiteral("-r"), QStringLiteral("-d"), g, path};
}

_AnalyzedData analysisFromOutput(GainProgram program, double targetVolume, const QString& output) {
    _AnalyzedData data;
    // The first "change:" in the text wins. The label in aacWouldClip ends the same way, so the dB
    // figure has to be printed before that line.
    const std::optional<double> change = findLabelValue(output, QStringLiteral("change:"));
    // With target 89 and a change of 3.5 the file measured 85.5, and trackGain comes back as 3.5.
    // After a failure trackGain is just the target plus 1 and means nothing.
    data.originalVolume = change ? targetVolume - *change : -1.0;
    data.trackGain = targetVolume - data.originalVolume;
    data.clipping = program == GainProgram::Wav
                        ? wavWouldClip(targetVolume, data.originalVolume, output)
                        : aacWouldClip(output);
    return data;
}

double changeTarget(GainProgram program, double targetVolume, bool avoidClipping,
                    const _AnalyzedData& lastAnalysis) {
    // With target 89.0 and a clipped analysis at 89.4 both truncate to 89, so 90.0 is used; at
    // 88.9 they differ and the target stays 89.0.
    if (program == GainProgram::AacMp3 && avoidClipping && lastAnalysis.clipping &&
        std::trunc(targetVolume) == std::trunc(lastAnalysis.originalVolume))
        return targetVolume + 1.0;
    return targetVolume;
}

} // namespace normalizer
