#pragma once
// How big the player window gets for a file, and where it goes: small videos and sound-only
// files get 768 x 432; larger videos their own size (plus the bar and the title), brought down
// to the screen's visible height; the top edge stays where it was.
#include <QRect>
#include <QSize>

struct PlayerWindowSize {
    int showWidth = 0;
    int showHeight = 0;
    float ratio = 0.0f; // width / height of the picture area
};

// videoWidth x videoHeight (0 x 0 for sound only); barHeight: the controls under the picture;
// titleHeight: the frame's title bar; visibleHeight: the screen's available height.
PlayerWindowSize playerWindowSize(int videoWidth, int videoHeight, int barHeight, int titleHeight,
                                  int visibleHeight);

// The frame for `target` that keeps old's left and top edges, but not below the visible area's
// bottom (top-left origin: the window is raised until its bottom edge is inside).
QRect keepTopEdge(const QRect& old, QSize target, const QRect& visible);
