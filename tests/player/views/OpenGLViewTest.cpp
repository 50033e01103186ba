// The GL drawing, under a real display (Xvfb with Mesa's software GL in the test run).
#include "OpenGLVideoDispalayView.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QOpenGLWidget>

#include <cstdlib>
#include <memory>

namespace {

class OpenGLVideoView : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs a display (the test run provides Xvfb)";
        }
        viewtest::ensureApplication();
        view = std::make_unique<OpenGLVideoDispalayView>();
        ASSERT_TRUE(view->usesOpenGL()) << "no GL context on this display";
        view->resize(320, 240);
        view->show();
        renderer = view->findChild<QOpenGLWidget*>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(viewtest::waitUntil([&] { return renderer->isValid(); }));
    }

    QImage shown() { return renderer->grabFramebuffer(); }

    std::unique_ptr<OpenGLVideoDispalayView> view;
    QOpenGLWidget* renderer = nullptr;
};

TEST_F(OpenGLVideoView, QuadrantsLetterBoxedAndCleared) {
    viewtest::expectQuadrantTable(*view, [&] { return shown(); });
}

TEST_F(OpenGLVideoView, PicturesFromAnotherThreadWhileDrawing) {
    viewtest::expectPicturesFromAnotherThread(
        *view, [&] { return shown(); }, 200);
}

// Rows of an odd width are not 4-byte aligned: the upload must not assume they are.
TEST_F(OpenGLVideoView, OddWidthKeepsItsRowsStraight) {
    const int width = 318; // chroma rows of 159 bytes
    const int height = 240;
    const auto picture = viewtest::quadrantPicture(width, height);
    view->displayVideoImage(picture.data(), unsigned(picture.size()), width, height, width, height);
    const QImage image = shown();
    viewtest::expectColourAt(image, 60, 40, viewtest::kRed.rgb);
    viewtest::expectColourAt(image, 60, 200, viewtest::kBlue.rgb);
    viewtest::expectColourAt(image, 250, 40, viewtest::kGreen.rgb);
    viewtest::expectColourAt(image, 250, 200, viewtest::kWhite.rgb);
}

} // namespace
