#pragma once
// The body both gain programs share: parse, measure, report, and change the file when asked.

namespace gaincore {

enum class GainProgramKind { None = 0, Wav, AacMp3 };

// Exit codes: 0 done, 1 the file could not be measured, 2 bad command line, 3 the change failed.
int runGainProgram(GainProgramKind kind, int argc, char** argv);

} // namespace gaincore
