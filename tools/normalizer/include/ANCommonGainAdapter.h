#pragma once
// Measures the loudness of an audio file against a target volume and changes its gain in place,
// by running the gain programs from the helpers folder. Stateless: calls from several threads
// on different files may run at once; each blocks its own thread until the program has exited.
#include "AnalyzedData.h"

#include <QString>

// How a gain change ended. The record is set the same way in every case; this tells the caller
// whether the file was really changed.
enum class GainChangeResult { None = 0, Changed, ProgramMissing, ProgramFailed };

class ANCommonGainAdapter {
public:
    // The one instance of the process.
    static ANCommonGainAdapter* shareInstance();

    ANCommonGainAdapter(const ANCommonGainAdapter&) = delete;
    ANCommonGainAdapter& operator=(const ANCommonGainAdapter&) = delete;

    // Fills `analyzedData` for target `volume` (dB); originalVolume -1.0 when the file could not
    // be measured, and the answer says why (too short, silent, unreadable, no program).
    GainAnalysisResult analyzeFile(const QString& path, double volume,
                                   _AnalyzedData* analyzedData) const;

    // Changes the file so it reaches `volume`; `analyzedData` (the last analysis) is read for the
    // clipping raise and then set to {target used, 0.0, false}.
    GainChangeResult modifyFile(const QString& path, double volume, bool avoidClipping,
                                _AnalyzedData* analyzedData) const;

private:
    ANCommonGainAdapter() = default;
};
