#include "SeekPositionRule.h"

#include <cmath>

void SeekPositionRule::requested(double target, double now) {
    m_pending = true;
    m_target = target;
    m_requestedAt = now;
}

double SeekPositionRule::read(double enginePosition, bool running, double now) {
    if (!m_pending)
        return enginePosition;
    const double waited = now - m_requestedAt;
    if (waited > kGiveUpSeconds) {
        m_pending = false;
        return enginePosition;
    }
    if (std::isnan(enginePosition) || enginePosition < 0.0)
        return m_target;
    // Time runs from the moment of the request at the most; a paused playback stays put.
    const double latest = m_target + (running ? waited : 0.0) + kToleranceSeconds;
    if (enginePosition >= m_target - kToleranceSeconds && enginePosition <= latest) {
        m_pending = false;
        return enginePosition;
    }
    return m_target;
}
