// The tool-window animation, offscreen (windows are placed as asked there): end frames of the
// show and close pairs, refusal while a pair runs, the null-sender cases and the plain close.
#include "window/QRKNExtensionWindow.h"

#include "ControlsApplication.h"
#include "StandInHub.h"

#include "shell/GlobalControllers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture with a tool window, a launch window and a tile inside it. The hub and the hooks go in
// through global setters, so SetUp installs them before a test runs and TearDown takes them out
// before the members they point to die.
class ExtensionWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        hub.functionType = 1;
        shell::setConvertController(&hub);
        launch.setWindowFlag(Qt::FramelessWindowHint);
        launch.setGeometry(300, 120, 1028, 712);
        tile.setParent(&launch);
        launch.show();
        // Only function type 1 has a tile, other types get null; the second hook stays empty. The
        // third reads previewOpen at each call, so a test can change it midway.
        QRKNExtensionWindow::setHooks(
            {[this](int type) -> QWidget* { return type == 1 ? &tile : nullptr; }, nullptr,
             [this] { return previewOpen; }});
        tool.resize(900, 600);
    }
    void TearDown() override {
        QRKNExtensionWindow::setHooks({});
        shell::setConvertController(nullptr);
    }
    // Until the window's animation group has ended (it runs 0.5 s), then its last events.
    void waitForAnimation() {
        // The full animation time passes first, then isAnimating() is polled for up to 5 s, so a
        // slow machine delays the test rather than failing it.
        QTest::qWait(QRKNExtensionWindow::kAnimationMs);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !tool.isAnimating(); }, 5000));
        QTest::qWait(20);
    }

    // Comes first so that it is built before the widgets and destroyed after them; Qt widgets need
    // a live application object.
    controlstest::Application app;
    StandInHub hub;
    QWidget launch;
    // Declared after its parent launch, so it is destroyed first and detaches itself; otherwise
    // launch would try to delete a member.
    QWidget tile;
    QRKNExtensionWindow tool;
    bool previewOpen = false;
};

TEST_F(ExtensionWindowTest, ShowFromTileArrivesWhereTheLaunchWindowStoodAndCloseReturnsIt) {
    tool.showWindowAnimation(&tile);
    EXPECT_TRUE(tool.isBeginAnimation());
    EXPECT_TRUE(tool.isAnimating());
    waitForAnimation();
    // The place comes from the launch window, but the size stays the tool's own 900 x 600 rather
    // than 1028 x 712.
    EXPECT_EQ(tool.geometry(), QRect(300, 120, 900, 600));
    EXPECT_DOUBLE_EQ(tool.windowOpacity(), 1.0);
    EXPECT_FALSE(launch.isVisible());

    int closed = 0;
    QObject::connect(&tool, &QRKNExtensionWindow::windowClosed, [&] { ++closed; });
    // Moved away from (300, 120), so that the launch window's end position can only come from the
    // tool's current place, not from where it stood before.
    tool.move(200, 100);
    const QPoint toolPlace = tool.geometry().topLeft();
    tool.close();                  // the title-bar close button, Ctrl+W and backHome all end here
    EXPECT_TRUE(tool.isVisible()); // still sliding out
    EXPECT_FALSE(tool.isBeginAnimation());
    waitForAnimation();
    EXPECT_FALSE(tool.isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(launch.isVisible());
    EXPECT_EQ(launch.geometry().topLeft(), toolPlace);
    EXPECT_DOUBLE_EQ(launch.windowOpacity(), 1.0);
    // A plain show later puts it back where it was, opaque.
    tool.showWindowAnimation(nullptr);
    EXPECT_TRUE(tool.isVisible());
    EXPECT_EQ(tool.geometry().topLeft(), toolPlace);
    EXPECT_DOUBLE_EQ(tool.windowOpacity(), 1.0);
}

TEST_F(ExtensionWindowTest, ToolComesFromTheLeftAndTheLaunchWindowLeavesPastTheRightEdge) {
    const int visibleWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    tool.showWindowAnimation(&tile);
    // Checked before the event loop turns, so this is the first frame: x is minus the tool's width
    // of 900, y is the launch window's 120.
    EXPECT_EQ(tool.geometry().topLeft(), QPoint(-900, 120)) << "starts left of the screen";
    EXPECT_DOUBLE_EQ(tool.windowOpacity(), 0.0);
    waitForAnimation();
    EXPECT_EQ(launch.geometry().topLeft(), QPoint(visibleWidth, 120));
}

TEST_F(ExtensionWindowTest, SecondShowOrCloseWhileAnimatingIsRefusedAndLogged) {
    tool.showWindowAnimation(&tile);
    // The log goes to standard output until the file log starts, to standard error after.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    tool.showWindowAnimation(&tile);
    tool.closeWindowAnimation(nullptr);
    const std::string log =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("警告：老动画还未完成，不能显示新动画！！！"), std::string::npos) << log;
    waitForAnimation();
    EXPECT_TRUE(tool.isVisible()); // the refused close was lost
    EXPECT_EQ(tool.geometry().topLeft(), QPoint(300, 120));
}

TEST_F(ExtensionWindowTest, NullSenderRestoresAMinimizedWindowAndLeavesAVisibleOneAlone) {
    tool.setGeometry(50, 60, 900, 600);
    tool.show();
    tool.showWindowAnimation(nullptr);
    EXPECT_FALSE(tool.isAnimating());
    EXPECT_EQ(tool.geometry().topLeft(), QPoint(50, 60));
    EXPECT_TRUE(launch.isVisible());

    tool.showMinimized();
    QTest::qWait(50);
    ASSERT_TRUE(tool.isMinimized());
    tool.showWindowAnimation(nullptr);
    EXPECT_FALSE(tool.isMinimized());
    EXPECT_TRUE(tool.isVisible());
    EXPECT_FALSE(tool.isAnimating());
}

TEST_F(ExtensionWindowTest, WindowWithoutTileOrWithThePreviewPlayerOpenClosesAtOnce) {
    struct Case {
        int functionType;
        bool previewOpen;
    };
    // Type 13 has no tile in the hook; type 1 has one but the preview is open. Each case gives one
    // reason alone for closing without an animation.
    for (const Case& c : {Case{13, false}, Case{1, true}}) {
        hub.functionType = c.functionType;
        previewOpen = c.previewOpen;
        tool.showWindowAnimation(&tile);
        waitForAnimation();
        ASSERT_TRUE(tool.isVisible());
        int closed = 0;
        auto connection =
            QObject::connect(&tool, &QRKNExtensionWindow::windowClosed, [&] { ++closed; });
        tool.close();
        EXPECT_FALSE(tool.isVisible()) << c.functionType;
        EXPECT_FALSE(tool.isAnimating());
        EXPECT_EQ(closed, 1);
        // The lambda refers to this round's counter, so it has to go before the next round.
        QObject::disconnect(connection);
        // The animated show hid the launch window; the next round starts with it visible, as SetUp
        // leaves it.
        launch.show();
    }
}

} // namespace
