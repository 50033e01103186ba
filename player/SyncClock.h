#pragma once
// One of a playback's three clocks (audio, video, external). A clock follows the serial of its
// packet queue and reads not-a-number while the two differ (after a seek, until the first
// frame of the new serial sets it).
#include <atomic>
#include <mutex>

namespace qkplayer {

// Clocks further apart than this (seconds) are not corrected toward each other.
constexpr double kNoSyncThreshold = 10.0;

class SyncClock {
public:
    // `queueSerial` is the serial this clock follows; null: its own.
    void init(const std::atomic<int>* queueSerial);

    double get() const; // NaN while the serial it follows has moved on
    void setAt(double pts, int serial, double time);
    void set(double pts, int serial);
    void setSpeed(double speed);
    double speed() const;
    void setPaused(bool paused);
    double lastUpdated() const;
    int serial() const;
    double pts() const;
    // Takes `source`'s time when this clock has none or is more than 10 s off.
    void follow(const SyncClock& source);

private:
    double getLocked(double now) const;
    void setAtLocked(double pts, int serial, double time);

    mutable std::mutex mutex_; // guards every field below; never held while calling out
    double pts_ = 0.0;
    double ptsDrift_ = 0.0;
    double lastUpdated_ = 0.0;
    double speed_ = 1.0;
    int serial_ = -1;
    bool paused_ = false;
    std::atomic<int> ownSerial_{-1};
    const std::atomic<int>* queueSerial_ = nullptr;
};

} // namespace qkplayer
