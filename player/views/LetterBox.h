#pragma once
// Where a picture goes inside a view: as large as fits with its aspect kept, centred, the rest
// left for black bars.
#include <QRect>

// The rectangle for a pictureWidth x pictureHeight picture in a boundsWidth x boundsHeight
// area (top-left origin; symmetric, so it serves a bottom-left origin as well). Empty when a
// size is below 1.
QRect letterBoxRect(int pictureWidth, int pictureHeight, int boundsWidth, int boundsHeight);
