// aacgain: measures the loudness of one audio file against a target and changes its gain in place.
#include "GainProgram.h"

int main(int argc, char** argv) {
    return gaincore::runGainProgram(gaincore::GainProgramKind::AacMp3, argc, argv);
}
