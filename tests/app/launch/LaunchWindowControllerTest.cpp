// The launch window's controller offscreen: tiles and buttons by tag, greyed when unregistered,
// hover texts, clicks and drops through the dispatch table, the category pages, the title view
// and the frameless window's drag.
#include "LaunchTestSupport.h"

#include "LaunchWindowController.h"
#include "QRKMainWindow.h"
#include "QRKMainWindowTitleView.h"
#include "ToolDispatch.h"
#include "ui_LaunchWindow.h"

#include "Localization.h"
#include "TempHome.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"
#include "shell/GlobalControllers.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using launchtest::StandInHub;

// A tag of 0 means that no handler ran, since no tool has that tag. Tests assign {} between two
// steps so that an old record cannot satisfy the next check.
struct Recorded {
    int tag = 0;
    QWidget* sender = nullptr;
    QStringList paths;
};

// Sends a drag of mime over target; true when the target accepted it.
bool dragAccepted(QWidget* target, QMimeData& mime) {
    // Qt offers a drag to the target and then to its parents up to the window, passing over those
    // that are disabled or take no drops. A false result therefore means that none of them
    // accepted.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    return enter.isAccepted();
}

// A user's click on a tile: the pointer moves onto it, then presses and releases inside.
void clickTile(QWidget* tile) {
    const QPoint inside(20, 20);
    QTest::mouseMove(tile, inside);
    QTest::mouseClick(tile, Qt::LeftButton, {}, inside);
}

// Enters first: Qt delivers a drop to the widget the drag last entered.
void dropOn(QWidget* target, QMimeData& mime) {
    // The answer is ignored: a drop is sent even after a refusal, so a test can show that nothing
    // reaches the handler.
    dragAccepted(target, mime);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

class LaunchWindowControllerTest : public ::testing::Test {
protected:
    // This body runs after the members are built, so the controller is constructed before the hub
    // is set and cannot count on it yet. The destructor body runs before the members go, so the
    // global pointer is cleared while the hub still exists.
    LaunchWindowControllerTest() { shell::setConvertController(&hub); }
    ~LaunchWindowControllerTest() override { shell::setConvertController(nullptr); }

    // Registers a tool that only notes its calls. The tag is captured by value because the
    // handlers outlive this call, and it must be a tag known to ToolDispatch, since the result of
    // info() is used without a null check.
    void registerRecording(int tag) {
        ToolEntry entry;
        entry.show = [this, tag](QWidget* sender) {
            shown = {tag, sender, {}};
            // Sets the function type as opening a real tool would, so the hub agrees with what was
            // clicked.
            hub.setCurrentFunctionType(ToolDispatch::info(tag)->functionType);
        };
        entry.drop = [this, tag](const QStringList& paths, QWidget* sender) {
            dropped = {tag, sender, paths};
        };
        table.registerTool(tag, entry);
    }

    // The application comes before any widget, and the table before the controller that is built
    // on it.
    launchtest::Application app;
    fixtures::TempHome home;
    StandInHub hub;
    ToolDispatch table;
    LaunchWindowController controller{table};
    Recorded shown;
    Recorded dropped;
};

TEST_F(LaunchWindowControllerTest, FourteenTilesAndButtonsGreyedUntilTheirToolRegisters) {
    EXPECT_EQ(controller.launchWindow()->size(), QSize(1028, 712));
    for (int tag : ToolDispatch::kTags) {
        QWidget* tile = controller.tile(tag);
        ASSERT_NE(tile, nullptr) << tag;
        ASSERT_NE(controller.button(tag), nullptr) << tag;
        EXPECT_FALSE(tile->isEnabled()) << tag;
        EXPECT_FALSE(controller.button(tag)->isEnabled()) << tag;
        EXPECT_FALSE(tile->isHidden()) << "greyed, never hidden";
        const ToolInfo* info = ToolDispatch::info(tag);
        // Searches all descendants, so the title may sit at any depth within the tile; one label
        // with the localized title is enough.
        const auto labels = tile->findChildren<QLabel*>();
        const bool titled = std::any_of(labels.begin(), labels.end(), [&](QLabel* l) {
            return l->text() == platform::localized(info->titleKey);
        });
        EXPECT_TRUE(titled) << tag;
    }
    // No tool has tag 100, and an unknown tag gives null instead of some other tile.
    EXPECT_EQ(controller.tile(100), nullptr);
    // The controller already exists here, so it has to follow later registrations. Only tag 107
    // lights up; its neighbour 108 stays grey.
    registerRecording(107);
    EXPECT_TRUE(controller.tile(107)->isEnabled());
    EXPECT_TRUE(controller.button(107)->isEnabled());
    EXPECT_FALSE(controller.tile(108)->isEnabled());
    // The big tiles carry their description too.
    EXPECT_EQ(controller.ui().videoConversionDescriptionTextField->text(),
              platform::localized("Batch convert videos between all video formats"));
    EXPECT_FALSE(controller.ui().launchAudioCombineBtn->isEnabled());
}

TEST_F(LaunchWindowControllerTest, HoverShowsTheToolsTextAndLeavingRestoresTheDefault) {
    const QString fallback = platform::localized(LaunchWindowController::kDefaultStatusKey);
    EXPECT_EQ(controller.statusText(), fallback);
    registerRecording(108);
    // The events are sent straight to the tile, so the result does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(controller.tile(108), &enter);
    EXPECT_EQ(controller.statusText(),
              platform::localized("batch adjust any audio to the same volume level"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(controller.tile(108), &leave);
    EXPECT_EQ(controller.statusText(), fallback);
    // An unknown tag has no text of its own, so the default stays.
    controller.mouseEnteredEvent(500);
    EXPECT_EQ(controller.statusText(), fallback);
}

TEST_F(LaunchWindowControllerTest, ClicksOpenTheToolWithTheTileOrButtonAsSender) {
    registerRecording(113);
    controller.launchWindow()->show();
    clickTile(controller.tile(113));
    EXPECT_EQ(shown.tag, 113);
    EXPECT_EQ(shown.sender, controller.tile(113));
    // Without the reset, the record of the tile's click could hide a button that does nothing.
    shown = {};
    QTest::mouseClick(controller.button(113), Qt::LeftButton);
    EXPECT_EQ(shown.sender, controller.button(113));
    shown = {};
    clickTile(controller.tile(112));
    EXPECT_EQ(shown.tag, 0) << "a greyed tile opens nothing";
}

TEST_F(LaunchWindowControllerTest, OnlyEnabledDropTilesTakeLocalFiles) {
    // Tag 114 gets a drop handler like 101 and is enabled, so its refusal below comes from the
    // tile's own rule and not from a missing tool. Tag 103 stays unregistered to cover the greyed
    // case.
    for (int tag : {101, 114})
        registerRecording(tag);
    QMimeData files;
    files.setData("text/uri-list", "file:///media/a.mp4\r\nfile:///media/b.mkv\r\n");
    QMimeData words;
    words.setText("not a file");

    EXPECT_TRUE(dragAccepted(controller.tile(101), files));
    EXPECT_TRUE(dragAccepted(controller.button(101), files));
    EXPECT_FALSE(dragAccepted(controller.tile(101), words)) << "non-file drags: no operation";
    EXPECT_FALSE(dragAccepted(controller.tile(114), files)) << "the recorder takes no drops";
    EXPECT_FALSE(dragAccepted(controller.button(114), files));
    EXPECT_FALSE(dragAccepted(controller.tile(103), files)) << "a greyed tile takes no drops";
    EXPECT_FALSE(dragAccepted(controller.ui().launchAudioCombineBtn, files));

    dropOn(controller.tile(101), files);
    EXPECT_EQ(dropped.tag, 101);
    EXPECT_EQ(dropped.sender, controller.tile(101));
    EXPECT_EQ(dropped.paths, (QStringList{"/media/a.mp4", "/media/b.mkv"}));
    dropped = {};
    // Neither drop may reach a handler: 114 is enabled but takes none, and 103 is grey.
    dropOn(controller.tile(114), files);
    dropOn(controller.tile(103), files);
    EXPECT_EQ(dropped.tag, 0);
}

TEST_F(LaunchWindowControllerTest, CategoryButtonsSwitchPagesOnlyTowardsTheOtherPage) {
    Ui::LaunchWindow& ui = controller.ui();
    controller.launchWindow()->show();
    EXPECT_FALSE(controller.isShowAudioCategory());
    controller.selectLaunchCategoryView(ui.videoToolsBtn);
    EXPECT_FALSE(controller.isShowAudioCategory()) << "the shown page's button changes nothing";
    controller.selectLaunchCategoryView(ui.audeoToolsBtn);
    EXPECT_TRUE(controller.isShowAudioCategory());
    // The flag changes at once, but the old page is hidden only later, so the test waits for that
    // before it looks at visibility and position.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui.videoToolsView->isHidden(); }, 5000));
    EXPECT_TRUE(ui.audioToolsView->isVisible());
    EXPECT_FALSE(ui.videoToolsView->isVisible());
    EXPECT_EQ(ui.audioToolsView->geometry().topLeft(), QPoint(0, 0));
    controller.selectLaunchCategoryView(&controller); // any other sender
    EXPECT_TRUE(controller.isShowAudioCategory());
    // A real click this time, which also proves that the button is connected. Only the flag is
    // checked, so there is no wait for the page.
    QTest::mouseClick(ui.videoToolsBtn, Qt::LeftButton);
    EXPECT_FALSE(controller.isShowAudioCategory());
}

TEST_F(LaunchWindowControllerTest, ClosingAToolReturnsToFunctionTypeZero) {
    int returned = 0;
    QObject::connect(&controller, &LaunchWindowController::returnedHome, [&] { ++returned; });
    // Any type other than 0 would do; the call has to bring it back to 0 and report the return
    // exactly once.
    hub.functionType = 7;
    controller.closeLaunchWindow();
    EXPECT_EQ(hub.functionType, 0);
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(controller.launchWindow()->isVisible()) << "closeLaunchWindow shows nothing";
    hub.functionType = 4;
    controller.showLaunchWindow();
    EXPECT_EQ(hub.functionType, 0);
    EXPECT_TRUE(controller.launchWindow()->isVisible());
    // QRect::center() rounds to whole pixels, so x and y may each be off by one, which adds up to
    // the allowed 2.
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((controller.launchWindow()->frameGeometry().center() - centre).manhattanLength(), 2)
        << "centred at the first show";
    // A place far from the centre, so that centring again at the second show would be noticed.
    controller.launchWindow()->move(5, 40);
    controller.showLaunchWindow();
    EXPECT_EQ(controller.launchWindow()->pos(), QPoint(5, 40)) << "later shows keep the place";
}

TEST_F(LaunchWindowControllerTest, TileOfEachFunctionTypeForTheAnimation) {
    // Each row is a function type and its tile's tag, where 0 stands for no tile. Types 1, 5 and
    // 12 lead to 100 plus the type, but 13 leads to 114, because 113 belongs to type 0. The types
    // 14 and -1 have no tile and must give null.
    const std::pair<int, int> rows[] = {{0, 113},  {1, 101}, {5, 105}, {12, 112},
                                        {13, 114}, {14, 0},  {-1, 0}};
    for (const auto& [type, tag] : rows)
        EXPECT_EQ(controller.tileForFunctionType(type), tag ? controller.tile(tag) : nullptr)
            << type;
}

TEST_F(LaunchWindowControllerTest, ButtonColourIsRedWithoutAColour) {
    QAbstractButton* button = controller.button(104);
    // A default QColor is invalid, and the style sheet then falls back to red, #ff0000.
    LaunchWindowController::setButtonColor(button, QColor());
    EXPECT_TRUE(button->styleSheet().contains("#ff0000")) << button->styleSheet().toStdString();
    LaunchWindowController::setButtonColor(button, QColor(Qt::white));
    EXPECT_TRUE(button->styleSheet().contains("#ffffff"));
    // Nothing to compare here: the call passes if a null button does no harm.
    LaunchWindowController::setButtonColor(nullptr, QColor(Qt::white));
}

TEST(LaunchTitleView, HoveringEitherButtonLightsBothAndNamesAreAccessible) {
    launchtest::Application app;
    QRKMainWindowTitleView view;
    EXPECT_EQ(view.closeBtn()->accessibleName(), platform::localized("Close"));
    EXPECT_EQ(view.minimizeBtn()->accessibleName(), platform::localized("Minimize"));
    EXPECT_EQ(view.maximizeBtn()->accessibleName(), platform::localized("Zoom"));
    // The key changes when another icon is set, so comparing keys shows the change without looking
    // at pixels.
    const qint64 normalClose = view.closeBtn()->icon().cacheKey();
    QEvent enter(QEvent::Enter);
    // The pointer enters minimize while the icon checked is that of close, which shows that the
    // two light up together.
    QApplication::sendEvent(view.minimizeBtn(), &enter);
    EXPECT_TRUE(view.isWindowButtonOver());
    EXPECT_NE(view.closeBtn()->icon().cacheKey(), normalClose);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.minimizeBtn(), &leave);
    EXPECT_FALSE(view.isWindowButtonOver());
    QApplication::sendEvent(view.maximizeBtn(), &enter);
    EXPECT_FALSE(view.isWindowButtonOver()) << "zoom lights nothing";
}

TEST(LaunchTitleView, DisabledMinimizeIgnoresPressesAndCloseClosesTheWindow) {
    launchtest::Application app;
    QWidget window;
    // The window owns the view and deletes it, so there is no delete here.
    auto* view = new QRKMainWindowTitleView(&window);
    window.show();
    view->minimizeBtn()->setEnabled(false);
    QTest::mouseClick(view->minimizeBtn(), Qt::LeftButton);
    EXPECT_FALSE(window.isMinimized());
    QTest::mouseClick(view->maximizeBtn(), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible()) << "zoom does nothing";
    // The window is a local object, so closing may only hide it; its visibility is still read
    // afterwards.
    QTest::mouseClick(view->closeBtn(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST(LaunchMainWindow, DragKeepsTheTopEdgeInsideTheAvailableArea) {
    const QRect available(0, 30, 1920, 1050); // a 30 px panel at the top
    struct Case {
        QPoint proposed;
        QPoint expected;
    };
    // Only the top is limited: y of 10 and of -50 both become 30, the top of the area, while x is
    // kept. In the last row a window 1028 wide would reach x = 2828, far past the right edge at
    // 1920, and still is not moved.
    const Case cases[] = {{{100, 200}, {100, 200}},
                          {{100, 10}, {100, 30}},
                          {{-400, -50}, {-400, 30}}, // sideways off screen is allowed
                          {{1800, 900}, {1800, 900}}};
    for (const Case& c : cases)
        EXPECT_EQ(QRKMainWindow::clampedOrigin(c.proposed, available), c.expected);
}

TEST(LaunchMainWindow, SystemFrameUserDefaultBringsBackTheWindowManagersFrame) {
    launchtest::Application app;
    fixtures::TempHome home;
    {
        // This window is built before the default is set and the next one after it, so the choice
        // of frame is seen to be made at construction. The block ends its life before the setting
        // changes.
        QRKMainWindow window;
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    }
    platform::UserDefaults::standard().setValue(platform::defaults_keys::kLaunchWindowSystemFrame,
                                                true);
    QRKMainWindow window;
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The size is the same with either frame.
    EXPECT_EQ(window.size(), QSize(1028, 712));
}

} // namespace
