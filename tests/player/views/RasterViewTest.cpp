// The drawing without OpenGL, as with the offscreen platform of the test run.
#include "OpenGLVideoDispalayView.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>

namespace {

// grab() paints the widget at once, so the result does not depend on a queued redraw having run.
QImage shownBy(OpenGLVideoDispalayView& view) {
    return view.grab().toImage();
}

TEST(RasterVideoView, WithoutGLTheViewDrawsRaster) {
    viewtest::ensureApplication();
    OpenGLVideoDispalayView view;
    EXPECT_FALSE(view.usesOpenGL()); // the test run's offscreen platform has no screen
}

TEST(RasterVideoView, QuadrantsLetterBoxedAndCleared) {
    viewtest::ensureApplication();
    // Raster drawing is asked for explicitly, so this test covers that path even where OpenGL
    // would be available.
    OpenGLVideoDispalayView view(OpenGLVideoDispalayView::Drawing::Raster, nullptr);
    view.resize(320, 240);
    view.show();
    viewtest::expectQuadrantTable(view, [&] { return shownBy(view); });
}

TEST(RasterVideoView, PicturesFromAnotherThreadWhileDrawing) {
    viewtest::ensureApplication();
    OpenGLVideoDispalayView view(OpenGLVideoDispalayView::Drawing::Raster, nullptr);
    view.resize(320, 240);
    view.show();
    // The 200 pictures alternate between two sizes, and the last one must be what the view finally
    // shows.
    viewtest::expectPicturesFromAnotherThread(
        view, [&] { return shownBy(view); }, 200);
}

TEST(RasterVideoView, NothingShownBeforeTheFirstPicture) {
    viewtest::ensureApplication();
    OpenGLVideoDispalayView view(OpenGLVideoDispalayView::Drawing::Raster, nullptr);
    view.resize(320, 240);
    // The view is black before any picture, within 2 per channel, and its reported picture width
    // is still zero.
    viewtest::expectColourAt(shownBy(view), 160, 120, QColor(0, 0, 0), 2);
    EXPECT_EQ(view.pixelWidth(), 0);
}

} // namespace
