// The image view's crop and corners, and its drops for the converter.
#include "../window/ControlsApplication.h"
#include "../window/StandInHub.h"

#include "images/MBImageView.h"
#include "images/RoundCorner.h"
#include "shell/GlobalControllers.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// 400 x 400: red top quarter, green middle half, blue bottom quarter.
QImage bands() {
    QImage image(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y) {
        const QRgb colour = y < 100 ? qRgb(255, 0, 0) : y < 300 ? qRgb(0, 255, 0) : qRgb(0, 0, 255);
        for (int x = 0; x < 400; ++x)
            image.setPixel(x, y, colour);
    }
    return image;
}

// The source is the largest centred part of the image with the view's proportions. For 400 x 400
// into 100 x 50 the scale is max(100/400, 50/400) = 0.25, so 400 x 200 of the image shows,
// starting at y = (400 - 200) / 2 = 100: just the green rows. An empty view gives an empty
// rectangle.
TEST(MBImageView, WideViewOfASquareImageShowsTheCentralBand) {
    EXPECT_EQ(aspectFillSource({400, 400}, {100, 50}), QRectF(0, 100, 400, 200));
    EXPECT_EQ(aspectFillSource({400, 200}, {50, 100}), QRectF(150, 0, 100, 200));
    EXPECT_EQ(aspectFillSource({400, 400}, {0, 0}), QRectF());

    controlstest::Application app;
    MBImageView view;
    view.resize(100, 50);
    view.setImage(bands());
    const QImage& shown = view.preparedImage();
    ASSERT_EQ(shown.size(), QSize(100, 50));
    // Rows 1 and 48 are close to the edges of the crop, where red or blue would show if it were
    // off or the image were squeezed. x = 1 is tested at mid-height, clear of the rounded corners.
    for (const QPoint p : {QPoint(50, 1), QPoint(50, 25), QPoint(50, 48), QPoint(1, 25)})
        EXPECT_EQ(QColor(shown.pixel(p)), QColor(0, 255, 0)) << p.x() << "," << p.y();
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << "rounded corner";
}

TEST(RoundCorner, RadiusZeroKeepsSquareCorners) {
    QImage solid(20, 10, QImage::Format_ARGB32);
    solid.fill(Qt::white);
    const QImage square = roundCornersImageCornerRadius(solid, 0);
    const QImage rounded = roundCornersImageCornerRadius(solid, 5);
    EXPECT_EQ(square.size(), QSize(20, 10));
    EXPECT_EQ(qAlpha(square.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(square.pixel(19, 9)), 255);
    EXPECT_EQ(qAlpha(rounded.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(rounded.pixel(19, 9)), 0);
    EXPECT_EQ(qAlpha(rounded.pixel(10, 5)), 255);
}

TEST(MBImageView, DropsReachTheConverterOnlyWhileItIsIdle) {
    controlstest::Application app;
    StandInHub hub;
    shell::setConvertController(&hub);
    MBImageView view;
    QSignalSpy dropped(&view, &MBImageView::filesDropped);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/media/clip.mp4")});
    // The enter is accepted even while the converter runs; the refusal comes with the drop, which
    // then sends no filesDropped.
    auto drop = [&] {
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&view, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&view, &event);
    };
    hub.running = true;
    drop();
    EXPECT_EQ(dropped.count(), 0);
    hub.running = false;
    drop();
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toStringList(), QStringList{"/media/clip.mp4"});
    // The global pointer must not outlive hub, which is local to this test.
    shell::setConvertController(nullptr);
}

} // namespace
