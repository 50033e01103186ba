/*
 * Checks that letterBoxRect fits a picture into its bounds at its own aspect and centred, and
 * gives an empty rectangle for a zero size.
 */
#include "LetterBox.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterBox, KeepsAspectAndCentres) {
    struct Case {
        int pictureWidth;
        int pictureHeight;
        int boundsWidth;
        int boundsHeight;
        QRect expected;
    };
    // 1920x1080 in 640x480 becomes 640x360, leaving 120 rows, 60 above. In the 3x2 bounds one
    // column is left over and the half rounds down to x = 0.
    const Case cases[] = {
        {1920, 1080, 640, 480, QRect(0, 60, 640, 360)},
        {480, 640, 640, 480, QRect(140, 0, 360, 480)},
        {640, 480, 640, 480, QRect(0, 0, 640, 480)},
        {720, 576, 1280, 720, QRect(190, 0, 900, 720)},
        {1, 1, 3, 2, QRect(0, 0, 2, 2)},
        {0, 1080, 640, 480, QRect()},
        {1920, 1080, 0, 480, QRect()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(letterBoxRect(c.pictureWidth, c.pictureHeight, c.boundsWidth, c.boundsHeight),
                  c.expected)
            << c.pictureWidth << "x" << c.pictureHeight << " in " << c.boundsWidth << "x"
            << c.boundsHeight;
    }
}

} // namespace
