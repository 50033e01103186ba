// Seek latency: from the request to the delivery of exactly the target's frame, at ten targets
// spread over a file whose frames carry their number. Ours: the playback controller, paused (a
// window's seek); the reference: `ffmpeg -ss T -i file -frames:v 1 -f null -` for the same T; the
// limit: a bare libavformat/libavcodec loop (BareSeekLoop). Medians over three rounds. The last
// line: "seek: ratio R (ffmpeg/ours), limit L (ours/bare loop)". Used by bench/seek.sh.
#include "BareSeekLoop.h"
#include "BenchSupport.h"
#include "FrameIndex.h"
#include "KNXPlaybackController.h"
#include "NumberText.h"
#include "player.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The file must have this frame rate, or the times below point at other frames than the expected
// ones.
constexpr double kFrameRate = 25.0;
constexpr int kRounds = 3;

struct Delivery {
    int index = -1;
    bench::Clock::time_point at;
};

// The lock allows the frame tap to record on one thread while another polls. Entries are only
// added, so an index below count() stays valid; at() returns a copy because a later push may move
// the storage.
class DeliveryLog {
public:
    void record(int index) {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_deliveries.push_back({index, bench::Clock::now()});
    }
    size_t count() const {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_deliveries.size();
    }
    Delivery at(size_t i) const {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_deliveries[i];
    }

private:
    mutable std::mutex m_lock;
    std::vector<Delivery> m_deliveries;
};

// Runs the event loop until done() holds, or returns false after the given seconds. The short
// sleep limits how often done() is asked; it does not distort our seek times, which come from the
// moment stored in the log.
bool pumpUntil(const std::function<bool()>& done, double seconds) {
    const auto started = bench::Clock::now();
    while (!done()) {
        if (bench::secondsSince(started) > seconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s media-file\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const char* ffmpegSetting = std::getenv("QK_FFMPEG");
    const std::string ffmpeg = ffmpegSetting && *ffmpegSetting ? ffmpegSetting : "/usr/bin/ffmpeg";
    QCoreApplication app(argc, argv);
    // As the application: SDL on the main thread, then the engine's event thread.
    FFplay_startSdl(nullptr, 0);
    std::thread(FFplay_init).detach();

    // Frames 20, 67, 114, ...: from 2 to 49 frames past their key frame.
    std::vector<double> targets;
    std::vector<int> frames;
    for (int i = 0; i < 10; ++i) {
        // The half frame aims at the middle of a frame's span: frame 20 lasts from 0.80 to 0.84 s
        // and its target is 0.82 s, so rounding cannot tip it into a neighbour. The last target is
        // frame 443 at 17.74 s, which the file must reach.
        frames.push_back(20 + 47 * i);
        targets.push_back((frames.back() + 0.5) / kFrameRate);
    }

    KNXPlaybackController controller;
    DeliveryLog log;
    // The tap passes no stride, so width is given twice: the rows are read as lying directly one
    // after another.
    controller.setFrameTap([&log](const uint8_t* luma, int width, int height) {
        log.record(seekbench::readFrameIndex(luma, width, height, width));
    });
    controller.playFile(QString::fromStdString(path));
    // The call below is a toggle, so playback must be running before it can serve as a pause.
    if (!pumpUntil([&] { return log.count() > 0; }, 10.0)) {
        std::fprintf(stderr, "seek: the engine showed no picture of %s\n", path.c_str());
        return 1;
    }
    controller.tooglePlayAndPause();
    pumpUntil([&] { return controller.isPaused(); }, 5.0);
    // The condition is never true, so this is a plain wait of 0.2 s with events running. It lets
    // pictures already on their way reach the log before the first seek is timed.
    pumpUntil([] { return false; }, 0.2);

    // Opened outside the timed loop, since the limit is meant to hold no opening cost.
    seekbench::BareSeekLoop bare(path);
    if (!bare.ok()) {
        std::fprintf(stderr, "seek: cannot decode %s\n", path.c_str());
        return 1;
    }

    std::vector<double> ours, theirs, limit;
    int wrong = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < targets.size(); ++i) {
            // Taken before the request, so the entry at this index is the first picture to arrive
            // after it.
            const size_t before = log.count();
            const auto started = bench::Clock::now();
            controller.seekToTime(targets[i]);
            if (!pumpUntil([&] { return log.count() > before; }, 10.0)) {
                std::fprintf(stderr, "seek: no picture after a seek to %.3f s\n", targets[i]);
                return 1;
            }
            const Delivery first = log.at(before);
            // A wrong frame is reported and counted but does not stop the run, so the output names
            // every seek of ours that missed.
            if (first.index != frames[i]) {
                std::fprintf(stderr, "seek: %.3f s showed frame %d, not %d\n", targets[i],
                             first.index, frames[i]);
                ++wrong;
            }
            ours.push_back(std::chrono::duration<double>(first.at - started).count());

            const auto bareStarted = bench::Clock::now();
            // Misses of the bare loop go into the same count, because a limit measured on the
            // wrong frame would mean nothing.
            if (bare.frameAt(targets[i]) != frames[i])
                ++wrong;
            limit.push_back(bench::secondsSince(bareStarted));

            const auto childStarted = bench::Clock::now();
            // The child's time includes starting the process and opening the file. With -ss before
            // -i, ffmpeg seeks in the input instead of decoding from the beginning.
            if (!bench::runChild({ffmpeg, "-nostdin", "-hide_banner", "-loglevel", "error", "-ss",
                                  numbertext::formatFixed(targets[i], 3), "-i", path, "-frames:v",
                                  "1", "-f", "null", "-"})) {
                std::fprintf(stderr, "seek: %s failed\n", ffmpeg.c_str());
                return 1;
            }
            theirs.push_back(bench::secondsSince(childStarted));
        }
    }
    controller.stop();
    // Times are compared only when both in-process sides hit the expected frame at every target.
    if (wrong > 0) {
        std::fprintf(stderr, "seek: %d seeks landed on the wrong frame\n", wrong);
        return 1;
    }
    // Ten targets in three rounds give 30 samples for each side. Medians of 20 ms for ours, 100 ms
    // for ffmpeg and 16 ms for the bare loop would print a ratio of 5.00 and a limit of 1.25.
    const double oursMs = bench::median(ours) * 1000.0;
    const double theirsMs = bench::median(theirs) * 1000.0;
    const double limitMs = bench::median(limit) * 1000.0;
    std::printf("seek to the exact frame, median of %zu: ours %.1f ms, ffmpeg %.1f ms, bare "
                "decode loop %.1f ms\n",
                ours.size(), oursMs, theirsMs, limitMs);
    std::printf("seek: ratio %.2f (ffmpeg/ours), limit %.2f (ours/bare loop)\n", theirsMs / oursMs,
                oursMs / limitMs);
    return 0;
}
