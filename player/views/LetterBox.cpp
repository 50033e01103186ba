/*
 * Compares the two aspects to find the side that fills the bounds, then derives and centres the
 * other: 1920 x 1080 in 800 x 600 gives height 450 at y 75.
 */
#include "LetterBox.h"

#include <cmath>

QRect letterBoxRect(int pictureWidth, int pictureHeight, int boundsWidth, int boundsHeight) {
    if (pictureWidth < 1 || pictureHeight < 1 || boundsWidth < 1 || boundsHeight < 1) {
        return {};
    }
    const double aspect = double(pictureWidth) / double(pictureHeight);
    if (aspect > double(boundsWidth) / double(boundsHeight)) {
        const int height = int(std::lround(boundsWidth / aspect));
        return QRect(0, (boundsHeight - height) / 2, boundsWidth, height);
    }
    const int width = int(std::lround(aspect * boundsHeight));
    return QRect((boundsWidth - width) / 2, 0, width, boundsHeight);
}
