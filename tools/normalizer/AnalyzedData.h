#pragma once
// The result of one loudness analysis, in dB on the 89 dB reference scale.

struct _AnalyzedData {
    double originalVolume = 0.0; // measured volume; exactly -1.0 marks a failed analysis
    double trackGain = 0.0;      // target minus originalVolume
    bool clipping = false;       // applying trackGain would clip
};
