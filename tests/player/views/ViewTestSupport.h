#pragma once
// Shared pieces of the view tests: the application object, generated YUV pictures, and the
// four-quadrant drawing table that the GL and the raster drawing must both pass.
#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

class OpenGLVideoDispalayView;

namespace viewtest {

// The process's QApplication, made on first use.
void ensureApplication();

// Processes events until `done` answers true or `timeoutMs` passed; returns done().
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

struct YuvColour {
    uint8_t y;
    uint8_t u;
    uint8_t v;
    QColor rgb; // what it shows as (BT.601, limited range)
};
extern const YuvColour kRed;
extern const YuvColour kGreen;
extern const YuvColour kBlue;
extern const YuvColour kWhite;

// A width x height YUV 4:2:0 picture: red top left, green top right, blue bottom left, white
// bottom right (width and height multiples of 4 keep the chroma borders on the luma borders).
std::vector<uint8_t> quadrantPicture(int width, int height);
// A picture of one colour.
std::vector<uint8_t> uniformPicture(int width, int height, const YuvColour& colour);

// Fails the test when the pixel at (x, y) is not within `tolerance` of `expected` per channel.
void expectColourAt(const QImage& image, int x, int y, const QColor& expected, int tolerance = 14);

// Runs the letter-box table on `view` (shown, 320 x 240): each picture keeps its four colours in
// the expected rectangle with black around it; a clear then gives black everywhere. `grab`
// returns what the view shows.
void expectQuadrantTable(OpenGLVideoDispalayView& view, const std::function<QImage()>& grab);

// Hands `frames` pictures over from a second thread, alternating 64 x 48 green and
// 1920 x 1080 blue, while the GUI thread keeps drawing; then checks that the last one shows.
void expectPicturesFromAnotherThread(OpenGLVideoDispalayView& view,
                                     const std::function<QImage()>& grab, int frames);

} // namespace viewtest
