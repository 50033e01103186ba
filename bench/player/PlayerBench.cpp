// Plays a file to its end through the player engine with a frame callback that only counts,
// then prints the pictures delivered. Used by bench/player.sh, which measures the CPU time.
#include "BenchSupport.h"
#include "player.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

std::atomic<long> gFrames{0};

int countFrame(int, int, uint8_t*, int, int, int, void*) {
    gFrames.fetch_add(1);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s media-file\n", argv[0]);
        return 2;
    }
    std::thread(FFplay_init).detach();
    if (FFplay_start(argv[1], nullptr, 0, nullptr, countFrame) != 0)
        return 1;
    const bench::Clock::time_point started = bench::Clock::now();
    double duration = -1;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const int state = FFplay_getState();
        if (state == kPlayerStateNone)
            return 1;
        if (duration <= 0)
            duration = FFplay_getDuration();
        const double position = FFplay_getPosition();
        const double elapsed = bench::secondsSince(started);
        // The end: the input is read and the clock has reached its duration.
        if (state == kPlayerStateFinished && duration > 0 && !std::isnan(position) &&
            position >= duration - 0.05)
            break;
        if (duration > 0 && elapsed > duration + 10)
            break;
    }
    FFplay_stop();
    std::printf("frames %ld\n", gFrames.load());
    return 0;
}
