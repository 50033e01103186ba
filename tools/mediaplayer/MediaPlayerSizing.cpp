/*
 * Pure arithmetic for the player window's size and position.
 */
#include "MediaPlayerSizing.h"

PlayerWindowSize playerWindowSize(int videoWidth, int videoHeight, int barHeight, int titleHeight,
                                  int visibleHeight) {
    PlayerWindowSize s;
    if (videoWidth < 768 || videoHeight < 150) {
        s.showWidth = 768;
        s.showHeight = 432;
        // The ratio covers only the picture area: with a bar of 60 and a title of 30 it is 768 /
        // 342, about 2.25.
        s.ratio = 768.0f / float(432 - barHeight - titleHeight);
        return s;
    }
    s.ratio = float(videoWidth) / float(videoHeight);
    s.showHeight = videoHeight + barHeight + titleHeight;
    if (s.showHeight > visibleHeight) {
        s.showHeight = visibleHeight;
        s.showWidth = videoWidth * (visibleHeight - barHeight) / videoHeight;
    } else {
        s.showWidth = videoWidth;
    }
    return s;
}

QRect keepTopEdge(const QRect& old, QSize target, const QRect& visible) {
    QRect frame(old.topLeft(), target);
    // A top of 500 and height of 600 end at 1099; with a visible bottom of 1039 the top becomes
    // 440.
    if (frame.bottom() > visible.bottom())
        frame.moveBottom(visible.bottom());
    return frame;
}
