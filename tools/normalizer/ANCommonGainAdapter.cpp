/*
 * Joins the pure rules, the process runner and the output reader into two blocking operations on a
 * file. Both pick the program from the file name, build its arguments and run it. The record links
 * them: analyzeFile fills it from the printed text, and modifyFile reads it before overwriting it,
 * so an analysis should come first.
 */
#include "ANCommonGainAdapter.h"

#include "GainOutputReader.h"
#include "GainProgramRunner.h"
#include "GainRules.h"
#include "Paths.h"

#include <QDir>

using namespace normalizer;

namespace {

QString programPath(GainProgram program) {
    return QDir(platform::helpersDir()).filePath(programRelativePath(program));
}

// The WAV program's figures are read from standard error, the other program's from standard
// output.
OutputStream streamOf(GainProgram program) {
    return program == GainProgram::Wav ? OutputStream::StandardError : OutputStream::StandardOutput;
}

} // namespace

ANCommonGainAdapter* ANCommonGainAdapter::shareInstance() {
    static ANCommonGainAdapter instance;
    return &instance;
}

GainAnalysisResult ANCommonGainAdapter::analyzeFile(const QString& path, double volume,
                                                    _AnalyzedData* analyzedData) const {
    const GainProgram program = programForFile(path);
    const ProgramRun run = runGainProgram(
        programPath(program), analysisArguments(program, volume, path), streamOf(program));
    *analyzedData = analysisFromOutput(program, volume, run.output);
    // The record is already filled here: with no output it holds originalVolume -1.0 and no
    // clipping, so callers never see stale figures.
    if (!run.started)
        return GainAnalysisResult::ProgramMissing;
    if (analyzedData->originalVolume != -1.0)
        return GainAnalysisResult::Measured;
    return notMeasuredReason(run.output);
}

GainChangeResult ANCommonGainAdapter::modifyFile(const QString& path, double volume,
                                                 bool avoidClipping,
                                                 _AnalyzedData* analyzedData) const {
    const GainProgram program = programForFile(path);
    // Must come before the record is overwritten below, since the raise depends on the last
    // analysis's volume and clipping flag.
    const double target = changeTarget(program, volume, avoidClipping, *analyzedData);
    const ProgramRun run =
        runGainProgram(programPath(program), changeArguments(program, target, avoidClipping, path),
                       streamOf(program));
    *analyzedData = _AnalyzedData{target, 0.0, false};
    if (!run.started)
        return GainChangeResult::ProgramMissing;
    return run.exitedOk ? GainChangeResult::Changed : GainChangeResult::ProgramFailed;
}
