#pragma once
// The engine's settings (`PlayerOptions`) and the option table that fills them from a start's
// argument vector.
#include <cstdint>
#include <string>
#include <vector>

namespace qkplayer {

enum SyncType { kSyncAudioMaster = 0, kSyncVideoMaster = 1, kSyncExternalClock = 2 };

struct PlayerOptions {
    int64_t ss = INT64_MIN; // "-ss", microseconds; INT64_MIN: not given
    int64_t t = INT64_MIN;  // "-t", microseconds; INT64_MIN: not given
    int loop = 1;           // 1 once, 0 forever, n times
    std::vector<std::string> vf;
    int bytes = -1; // seek by bytes: 0 off, 1 on, -1 decided when the input opens
    int sync = kSyncAudioMaster;
    int framedrop = -1;
    int infbuf = -1;
    int autorotate = 1;
    int showmode = -1;
    int stats = 1;
    int decoderReorder = -1;
    int lowres = 0;
    int generatePts = 0;
    int fast = 0;
    int autoexit = 0;
    int audioDisable = 0;
    int videoDisable = 0;
    int subtitleDisable = 0;
    std::string inputFileName;
};

// Fills `options` from argv (argv[0] is not looked at); the last non-option word is the input.
// Returns 0, or a negative error after logging the reason.
int parsePlayerArguments(std::vector<std::string> args, PlayerOptions& options);

} // namespace qkplayer
