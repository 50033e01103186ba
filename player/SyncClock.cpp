/*
 * Keeps a time that advances by itself: a set stores a timestamp with the moment it was taken, and
 * a read extrapolates from that pair at the current speed. The Locked methods expect the caller to
 * hold the non-recursive mutex, so they never lock it themselves.
 */
#include "SyncClock.h"

#include "SdlSync.h"

#include <cmath>

namespace qkplayer {

void SyncClock::init(const std::atomic<int>* queueSerial) {
    std::lock_guard<std::mutex> lock(mutex_);
    speed_ = 1.0;
    paused_ = false;
    queueSerial_ = queueSerial ? queueSerial : &ownSerial_;
    // Needs queueSerial_ in place, since a clock on its own serial stores -1 there too.
    setAtLocked(NAN, -1, nowSeconds());
}

double SyncClock::getLocked(double now) const {
    if (queueSerial_->load() != serial_)
        return NAN;
    if (paused_)
        return pts_;
    // Set to 10 at time 100 with speed 2, it reads -90 + 103 + 3 = 16 at time 103.
    return ptsDrift_ + now - (now - lastUpdated_) * (1.0 - speed_);
}

double SyncClock::get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return getLocked(nowSeconds());
}

void SyncClock::setAtLocked(double pts, int serial, double time) {
    pts_ = pts;
    lastUpdated_ = time;
    ptsDrift_ = pts - time;
    serial_ = serial;
    if (queueSerial_ == &ownSerial_)
        ownSerial_.store(serial);
}

void SyncClock::setAt(double pts, int serial, double time) {
    std::lock_guard<std::mutex> lock(mutex_);
    setAtLocked(pts, serial, time);
}

void SyncClock::set(double pts, int serial) {
    setAt(pts, serial, nowSeconds());
}

void SyncClock::setSpeed(double speed) {
    std::lock_guard<std::mutex> lock(mutex_);
    const double now = nowSeconds();
    // Re-anchors at the present reading first, so the new speed applies only from now on.
    setAtLocked(getLocked(now), serial_, now);
    speed_ = speed;
}

double SyncClock::speed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return speed_;
}

void SyncClock::setPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
}

double SyncClock::lastUpdated() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastUpdated_;
}

int SyncClock::serial() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return serial_;
}

double SyncClock::pts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pts_;
}

void SyncClock::follow(const SyncClock& source) {
    const double sourceTime = source.get();
    const int sourceSerial = source.serial();
    const double ownTime = get();
    // NaN fails every comparison, so both cases are tested explicitly.
    if (!std::isnan(sourceTime) &&
        (std::isnan(ownTime) || std::fabs(ownTime - sourceTime) > kNoSyncThreshold))
        set(sourceTime, sourceSerial);
}

} // namespace qkplayer
