#pragma once
// What a window that plays through KNXPlaybackController hears from it. Every call comes on the
// GUI thread, from the controller's poll or from one of its control calls.
#include <QString>

class KNXPlaybackControllerUIDelegate {
public:
    virtual ~KNXPlaybackControllerUIDelegate() = default;
    // The playback started, stopped, paused or resumed.
    virtual void playbackStatusChanged() = 0;
    // The playing position as a fraction (0..1) of the input's duration and as a time text.
    virtual void playbackProgress(double fraction, const QString& current) = 0;
    // The playing position in seconds from the start of the input.
    virtual void timelinePosition(double seconds) = 0;
};
