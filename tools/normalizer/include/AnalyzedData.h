#pragma once
// The result of one loudness analysis, in dB on the 89 dB reference scale.

struct _AnalyzedData {
    double originalVolume = 0.0; // measured volume; exactly -1.0 marks a failed analysis
    double trackGain = 0.0;      // target minus originalVolume
    bool clipping = false;       // applying trackGain would clip
};

// Why an analysis gave the record it did, for the window to tell the user.
enum class GainAnalysisResult {
    Measured = 0,   // the record holds a measurement
    TooShort,       // audible, but shorter than the meter's 0.4 s measuring block
    Silent,         // no audible sound at all
    Unreadable,     // the program could not read the file's audio
    ProgramMissing, // the gain program could not be started
};
