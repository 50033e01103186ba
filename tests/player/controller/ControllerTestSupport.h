#pragma once
// Shared pieces of the controller tests: the application object, a delegate that records what
// it hears, a frame tap that keeps the centre luma of every picture, and a stand-in sound device
// that keeps the loudest sample of every buffer it pulls.
#include "KNXPlaybackController.h"

#include <SDL.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace controllertest {

void ensureApplication();
// Runs the event loop until `done` answers true or `seconds` pass; returns done().
bool pumpUntil(const std::function<bool()>& done, double seconds);

class RecordingDelegate : public KNXPlaybackControllerUIDelegate {
public:
    struct Progress {
        double fraction;
        QString text;
    };
    void playbackStatusChanged() override { ++statusChanges; }
    void playbackProgress(double fraction, const QString& current) override {
        progress.push_back({fraction, current});
    }
    void timelinePosition(double seconds) override { positions.push_back(seconds); }

    int statusChanges = 0;
    std::vector<Progress> progress;
    std::vector<double> positions;
};

// The centre luma of each picture the controller delivered, in order.
class LumaTap {
public:
    void attach(KNXPlaybackController& controller);
    std::vector<int> lumas() const;
    size_t count() const;
    int last() const; // -1 before the first picture

private:
    mutable std::mutex m_lock;
    std::vector<int> m_lumas;
};

// Pulls whole buffers at a real device's pace while unpaused and keeps each one's peak.
class PeakRecordingDevice {
public:
    PeakRecordingDevice();
    ~PeakRecordingDevice();
    PeakRecordingDevice(const PeakRecordingDevice&) = delete;
    PeakRecordingDevice& operator=(const PeakRecordingDevice&) = delete;
    // Peaks (0..32767) of the buffers pulled so far.
    std::vector<int> peaks() const;

private:
    static int open(SDL_AudioSpec* wanted, SDL_AudioSpec* obtained);
    static void pause(int pauseOn);
    static void close();
    static void lock();
    static void unlock();
    void pump();

    static PeakRecordingDevice* s_current;
    std::mutex m_callbackMutex;
    mutable std::mutex m_stateMutex;
    std::condition_variable m_wake;
    SDL_AudioSpec m_spec = {};
    bool m_open = false;
    bool m_running = false;
    bool m_quit = false;
    std::vector<int> m_peaks;
    std::thread m_thread;
};

// Frame n of this file has luma 2n: 64x48 at 10 fps for `seconds` (at most 12), with a tone.
std::string lumaFileWithSound(int seconds);

} // namespace controllertest
