/*
 * Renders the two player views off screen with grab() and checks single pixels at the edges of
 * what they should draw. The background view takes its bar image from the resources folder, which
 * a scoped helper redirects to a temporary one through the environment. The bitmap view draws a
 * picture it has been handed and then lets go of it.
 */
#include "KNXPlayerBackgroundView.h"
#include "MyVideoPlayerView.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

namespace {

bool isColour(const QImage& image, int x, int y, const QColor& colour) {
    return image.pixelColor(x, y) == colour;
}

// Points the resources folder at a temporary one for the test's lifetime.
class TemporaryResources {
public:
    // Whether the variable existed is kept apart from its value, because unset and empty differ.
    // The value is copied, since setenv may invalidate the pointer from getenv.
    TemporaryResources() {
        const char* old = std::getenv("QK_RESOURCES_DIR");
        m_hadOld = old != nullptr;
        m_old = old != nullptr ? old : "";
        QDir(m_folder.path()).mkpath(QStringLiteral("images"));
        setenv("QK_RESOURCES_DIR", m_folder.path().toUtf8().constData(), 1);
    }
    ~TemporaryResources() {
        if (m_hadOld) {
            setenv("QK_RESOURCES_DIR", m_old.c_str(), 1);
        } else {
            unsetenv("QK_RESOURCES_DIR");
        }
    }
    QString imagePath(const QString& name) const { return m_folder.path() + "/images/" + name; }

private:
    QTemporaryDir m_folder;
    bool m_hadOld = false;
    std::string m_old;
};

TEST(KNXPlayerBackgroundView, BarImageFillsTheBottomSixtyPixels) {
    viewtest::ensureApplication();
    TemporaryResources resources;
    QImage bar(4, 4, QImage::Format_RGB32);
    bar.fill(Qt::red);
    ASSERT_TRUE(bar.save(resources.imagePath("bottomBarBgImage.png")));

    KNXPlayerBackgroundView view;
    view.resize(200, 100);
    const QImage shown = view.grab().toImage();
    const QColor red(255, 0, 0);
    // In a view 100 high the bar covers rows 40 to 99. The 4x4 image has to cover the full width
    // of 200, so both side edges are probed.
    EXPECT_TRUE(isColour(shown, 100, 40, red)); // first row of the bar
    EXPECT_TRUE(isColour(shown, 0, 99, red));
    EXPECT_TRUE(isColour(shown, 199, 70, red));
    EXPECT_FALSE(isColour(shown, 100, 39, red)); // above the bar
    EXPECT_FALSE(isColour(shown, 100, 5, red));
}

TEST(MyVideoPlayerView, DrawsTheBitmapCentredOnce) {
    viewtest::ensureApplication();
    MyVideoPlayerView view;
    view.resize(200, 100);
    QImage bitmap(40, 20, QImage::Format_RGB32);
    bitmap.fill(Qt::green);
    view.setContextRefCanvasBitmap(bitmap);
    view.setDisplayWidth(80);
    view.setDisplayHeight(40);

    const QColor green(0, 255, 0);
    const QImage first = view.grab().toImage();
    // The 40x20 bitmap is scaled to the display size. Its left edge is (200 - 80) / 2 = 60 and its
    // top (100 - 40) / 2 = 30, so the last pixel inside is (139, 69).
    EXPECT_TRUE(isColour(first, 60, 30, green)); // drawn at (60, 30), 80 x 40
    EXPECT_TRUE(isColour(first, 139, 69, green));
    EXPECT_FALSE(isColour(first, 59, 50, green));
    EXPECT_FALSE(isColour(first, 140, 50, green));
    EXPECT_FALSE(isColour(first, 100, 29, green));
    EXPECT_FALSE(isColour(first, 100, 70, green));
    // Painting uses the bitmap up, so a second grab without a new one shows no green.
    EXPECT_TRUE(view.contextRefCanvasBitmap().isNull());

    const QImage second = view.grab().toImage();
    EXPECT_FALSE(isColour(second, 100, 50, green));
}

TEST(MyVideoPlayerView, DrawsNothingWithoutABitmap) {
    viewtest::ensureApplication();
    MyVideoPlayerView view;
    view.resize(50, 50);
    view.setDisplayWidth(50);
    view.setDisplayHeight(50);
    const QImage shown = view.grab().toImage();
    // A display size alone draws nothing; the centre keeps the palette's window colour.
    EXPECT_EQ(shown.pixelColor(25, 25), view.palette().color(QPalette::Window));
}

} // namespace
