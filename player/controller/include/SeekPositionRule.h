#pragma once
// The position a window shows right after it asked for a seek. The engine's clocks keep their
// old time until the read thread has made the seek and the first frames of the new place have
// played, so a plain read in between answers where the playback was, and a slider moved by the
// user would jump back for a moment. Until the engine has caught up, the requested target is the
// position; once the engine's reading lies at the target (or, while time runs, at most the time
// since the request past it) the engine's own reading is the position again. A seek the engine
// never reaches (it clamped it, or the input ended) is given up after kGiveUpSeconds.
class SeekPositionRule {
public:
    static constexpr double kToleranceSeconds = 0.1;
    static constexpr double kGiveUpSeconds = 3.0;

    // A seek to `target` seconds was requested at `now` (seconds of a steady clock).
    void requested(double target, double now);
    // The playback stopped or started anew: no seek is pending.
    void clear() { m_pending = false; }
    bool pending() const { return m_pending; }
    double target() const { return m_target; }

    // The position to show: the engine's reading (seconds; NaN or negative when it has none)
    // or the pending target. `running` tells whether the playback's time moves (not paused).
    double read(double enginePosition, bool running, double now);

private:
    bool m_pending = false;
    double m_target = 0.0;
    double m_requestedAt = 0.0;
};
