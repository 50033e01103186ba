#pragma once
// Reads ffmpeg's "-progress" output (blocks of key=value lines, each ending with
// "progress=continue" or "progress=end") and keeps the output time reached.
#include <string>
#include <string_view>

namespace fflib {

class ProgressParser {
public:
    // Feeds raw bytes; returns the number of blocks completed by them.
    int feed(std::string_view bytes);

    // Output time reached, in seconds; never decreases.
    double secondsDone() const { return m_secondsDone; }

    // True once the last block ("progress=end") arrived: ffmpeg has finished writing its outputs.
    bool ended() const { return m_ended; }

private:
    void readLine(std::string_view line, int& blocks);

    std::string m_partialLine;
    double m_secondsDone = 0.0;
    bool m_ended = false;
};

} // namespace fflib
