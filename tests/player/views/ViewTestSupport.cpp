/*
 * Supplies synthetic YUV pictures, pixel checks and two shared test routines, so that the OpenGL
 * and the raster drawing are held to the same expectations. A test passes its view and a function
 * that captures what the view shows; the routines deliver pictures through displayVideoImage() and
 * compare captured pixels with the colours the pictures were built from. The application object
 * must exist before a view is created.
 */
#include "ViewTestSupport.h"

#include "OpenGLVideoDispalayView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace viewtest {

// Limited-range BT.601 values, each with the RGB colour it should convert to. White is luma 235
// with both chroma values at the neutral 128.
const YuvColour kRed = {81, 90, 240, QColor(255, 0, 0)};
const YuvColour kGreen = {145, 54, 34, QColor(0, 255, 0)};
const YuvColour kBlue = {41, 240, 110, QColor(0, 0, 255)};
const YuvColour kWhite = {235, 128, 128, QColor(255, 255, 255)};

void ensureApplication() {
    if (QApplication::instance() != nullptr) {
        return;
    }
    // Static because QApplication refers to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "player_views_tests";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process on purpose: destroying it among the static destructors at
    // exit runs after parts of Qt it still needs.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns without running
    // events. A condition that is always false turns this into a timed run of the event loop.
    while (!done() && timer.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

namespace {

// Fills a picture whose pixel colour comes from `colourAt(x, y)` in luma coordinates.
std::vector<uint8_t> makePicture(int width, int height,
                                 const std::function<const YuvColour&(int, int)>& colourAt) {
    // Rounded up so that an odd last column or row still has a chroma sample: width 33 gives 17.
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    std::vector<uint8_t> data(size_t(width) * height + 2 * size_t(chromaWidth) * chromaHeight);
    uint8_t* planeY = data.data();
    uint8_t* planeU = planeY + size_t(width) * height;
    uint8_t* planeV = planeU + size_t(chromaWidth) * chromaHeight;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            planeY[size_t(y) * width + x] = colourAt(x, y).y;
        }
    }
    for (int y = 0; y < chromaHeight; ++y) {
        for (int x = 0; x < chromaWidth; ++x) {
            // Each chroma sample takes the colour of the top left pixel of its 2x2 block. With
            // width 33 the last column, 16, reads x = 32, which is still inside.
            const YuvColour& colour = colourAt(2 * x, 2 * y);
            planeU[size_t(y) * chromaWidth + x] = colour.u;
            planeV[size_t(y) * chromaWidth + x] = colour.v;
        }
    }
    return data;
}

void showPicture(OpenGLVideoDispalayView& view, const std::vector<uint8_t>& picture, int width,
                 int height) {
    view.displayVideoImage(picture.data(), unsigned(picture.size()), width, height, width, height);
}

} // namespace

std::vector<uint8_t> quadrantPicture(int width, int height) {
    return makePicture(width, height, [&](int x, int y) -> const YuvColour& {
        const bool right = x >= width / 2;
        if (y < height / 2) {
            return right ? kGreen : kRed;
        }
        return right ? kWhite : kBlue;
    });
}

std::vector<uint8_t> uniformPicture(int width, int height, const YuvColour& colour) {
    return makePicture(width, height, [&](int, int) -> const YuvColour& { return colour; });
}

void expectColourAt(const QImage& image, int x, int y, const QColor& expected, int tolerance) {
    // A fatal failure leaves just this helper, which keeps the pixel read below within the image;
    // the caller carries on.
    ASSERT_TRUE(image.valid(x, y))
        << "(" << x << ", " << y << ") outside " << image.width() << " x " << image.height();
    const QColor actual = image.pixelColor(x, y);
    const bool close = std::abs(actual.red() - expected.red()) <= tolerance &&
                       std::abs(actual.green() - expected.green()) <= tolerance &&
                       std::abs(actual.blue() - expected.blue()) <= tolerance;
    EXPECT_TRUE(close) << "at (" << x << ", " << y << "): got " << actual.red() << ","
                       << actual.green() << "," << actual.blue() << " want " << expected.red()
                       << "," << expected.green() << "," << expected.blue();
}

void expectQuadrantTable(OpenGLVideoDispalayView& view, const std::function<QImage()>& grab) {
    // The expected rectangles are worked out for this view size.
    ASSERT_EQ(view.size(), QSize(320, 240));
    struct Case {
        int width;
        int height;
        QRect expected; // where the picture lands in the 320 x 240 view
    };
    // 160x320 scales to 120x240, leaving (320 - 120) / 2 = 100 columns on each side. The 64x48
    // picture fills the view, so the case after it also shows that its pixels are cleared from the
    // bars.
    const Case cases[] = {
        {320, 180, QRect(0, 30, 320, 180)},  // wider than the view: bars above and below
        {160, 320, QRect(100, 0, 120, 240)}, // taller: bars left and right
        {64, 48, QRect(0, 0, 320, 240)},     // the view's own aspect: no bars
        {1920, 1080, QRect(0, 30, 320, 180)},
    };
    const QColor black(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        showPicture(view, quadrantPicture(c.width, c.height), c.width, c.height);
        EXPECT_EQ(view.pixelWidth(), c.width);
        EXPECT_EQ(view.pixelHeight(), c.height);
        const QImage shown = grab();
        ASSERT_EQ(shown.size(), QSize(320, 240));
        const QRect& r = c.expected;
        // Quarter and three-quarter points are the middles of the quadrants, far from blended
        // edges: for 320x180 they are x = 80 and 240, y = 75 and 165.
        const int left = r.x() + r.width() / 4;
        const int right = r.x() + 3 * r.width() / 4;
        const int top = r.y() + r.height() / 4;
        const int bottom = r.y() + 3 * r.height() / 4;
        expectColourAt(shown, left, top, kRed.rgb);
        expectColourAt(shown, right, top, kGreen.rgb);
        expectColourAt(shown, left, bottom, kBlue.rgb);
        expectColourAt(shown, right, bottom, kWhite.rgb);
        // Just inside each edge of the picture, and the bars outside it.
        expectColourAt(shown, r.x() + 1, r.y() + 1, kRed.rgb);
        // QRect::right() is the last column inside, x + width - 1, so this probes one pixel
        // further in.
        expectColourAt(shown, r.right() - 1, r.bottom() - 1, kWhite.rgb);
        if (r.y() > 0) {
            // Two pixels outside the picture: rows 28 and 211 when it covers rows 30 to 209.
            expectColourAt(shown, 160, r.y() - 2, black, 2);
            expectColourAt(shown, 160, r.bottom() + 2, black, 2);
        }
        if (r.x() > 0) {
            expectColourAt(shown, r.x() - 2, 120, black, 2);
            expectColourAt(shown, r.right() + 2, 120, black, 2);
        }
    }
    view.clearDisplayData();
    EXPECT_EQ(view.pixelWidth(), 1920); // sizes stay after a clear
    const QImage cleared = grab();
    // The middle of each former quadrant and the view's centre must all have turned black.
    for (const QPoint& p :
         {QPoint(80, 60), QPoint(240, 60), QPoint(80, 180), QPoint(240, 180), QPoint(160, 120)}) {
        expectColourAt(cleared, p.x(), p.y(), black, 2);
    }
}

void expectPicturesFromAnotherThread(OpenGLVideoDispalayView& view,
                                     const std::function<QImage()>& grab, int frames) {
    const std::vector<uint8_t> small = uniformPicture(64, 48, kGreen);
    // The two sizes differ greatly, so each delivery changes the picture's dimensions as well as
    // its data while the view may be drawing.
    const std::vector<uint8_t> large = uniformPicture(1920, 1080, kBlue);
    std::atomic<bool> finished{false};
    std::thread deliverer([&] {
        for (int i = 0; i < frames; ++i) {
            if (i % 2 == 0) {
                showPicture(view, small, 64, 48);
            } else {
                showPicture(view, large, 1920, 1080);
            }
        }
        // Set after the last delivery, so the drawing loop overlaps all of them.
        finished = true;
    });
    int draws = 0;
    // This thread keeps handling events and drawing while the other delivers; the captures made
    // here are not compared, they just add load.
    while (!finished) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (++draws % 8 == 0) {
            grab(); // a full draw now and then, besides the queued redraws
        }
    }
    // The thread uses the local pictures and the flag by reference, so it must end before they do.
    deliverer.join();
    // The last index is frames - 1: with 200 frames it is 199, which is odd and so delivers the
    // large picture.
    const bool lastIsLarge = frames % 2 == 0;
    EXPECT_EQ(view.pixelWidth(), lastIsLarge ? 1920 : 64);
    EXPECT_EQ(view.bufferSize(), lastIsLarge ? large.size() : small.size());
    waitUntil([] { return false; }, 50); // let the last queued redraw run
    expectColourAt(grab(), 160, 120, lastIsLarge ? kBlue.rgb : kGreen.rgb);
}

} // namespace viewtest
