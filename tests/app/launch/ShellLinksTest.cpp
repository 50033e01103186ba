// Links, the About window and the menu bar offscreen, with the scripted desktop opener.
#include "LaunchTestSupport.h"

#include "KNXAboutWindowController.h"
#include "LinkTable.h"
#include "ShellLinks.h"
#include "ShellMenus.h"
#include "ui_AboutWindow.h"

#include "DesktopOpener.h"
#include "Paths.h"
#include "shell/ItemEnabling.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks how a locale becomes a store region, which addresses the link actions hand to the desktop
// opener, what the About window shows and where it sits, and how menu items follow the run state.
// The ShellLinksTest cases share a fixture that puts a recording opener in place, so a test reads
// back the requested addresses instead of starting a browser. That record only grows within a
// test, so the order of calls matters where it is read by count or position. The store region and
// menu tests do without the fixture, and the menu tests create an application object before any
// widget.
TEST(StoreRegion, LocaleIdentifiersPickTheRegionInTheFixedOrder) {
    struct Case {
        const char* locale;
        const char* identifier;
        const char* region;
    };
    const Case cases[] = {
        {"zh_TW", "zh-Hant_TW", "zh-Hant"}, {"zh_CN", "zh-Hans_CN", "zh-Hans"},
        {"de_DE", "de-Latn_DE", "us"},      {"nl_NL", "nl-Latn_NL", ""},
        {"en_GB", "en-Latn_GB", "us"},      {"fr_CA", "fr-Latn_CA", "fr"},
        {"ja_JP", "ja-Jpan_JP", "ja"},      {"pt_BR", "pt-Latn_BR", "pt"},
    };
    // The first step turns nl_NL into nl-Latn_NL, and the second answers an empty string, meaning
    // no store region. German falls back to us, while fr_CA gives fr, so there the language
    // decides and not the country.
    for (const Case& c : cases) {
        const QString identifier = links::localeIdentifier(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(identifier, c.identifier) << c.locale;
        EXPECT_EQ(links::storeRegion(identifier), c.region) << c.locale;
    }
}

// Members are built from top to bottom and destroyed in reverse. The application must exist before
// about builds its window, opener must outlive scoped, and about must outlive shellLinks, so keep
// this order.
class ShellLinksTest : public ::testing::Test {
protected:
    launchtest::Application app;
    platform::ScriptedDesktopOpener opener;
    platform::ScopedDesktopOpener scoped{opener};
    KNXAboutWindowController about;
    ShellLinks shellLinks{about};
};

TEST_F(ShellLinksTest, EditorStorePageFollowsTheLocaleAndOtherLocalesOpenNothing) {
    struct Case {
        const char* locale;
        const char* region; // nullptr: nothing opens
    };
    const Case cases[] = {
        {"zh_TW", "zh-Hant"}, {"zh_CN", "zh-Hans"}, {"de_DE", "us"}, {"nl_NL", nullptr}};
    for (const Case& c : cases) {
        // The opener keeps the requests of earlier cases, so each case compares with the count
        // taken just before its call.
        const qsizetype before = opener.requests().size();
        shellLinks.GotoVellumoPro(QLocale(QString::fromLatin1(c.locale)));
        if (!c.region) {
            EXPECT_EQ(opener.requests().size(), before) << c.locale;
            continue;
        }
        ASSERT_EQ(opener.requests().size(), before + 1) << c.locale;
        EXPECT_EQ(opener.requests().last(), links::editorStorePage(c.region));
    }
    // nl_NL added no request, so positions 0, 1 and 2 belong to zh_TW, zh_CN and de_DE. The region
    // zh-Hant shows up as /tw/ in the address.
    EXPECT_TRUE(opener.requests().at(0).toString().contains("/tw/"));
    EXPECT_TRUE(opener.requests().at(1).toString().contains("/cn/"));
    EXPECT_TRUE(opener.requests().at(2).toString().contains("/us/"));
}

TEST_F(ShellLinksTest, PageActionsOpenTheirTableAddressesAndEmptyOnesNothing) {
    shellLinks.OpenHelpURL();
    shellLinks.OpenForum();
    shellLinks.OpenFacebook();
    shellLinks.getKny();
    // Listed in the order of the four calls above, since the whole record is compared and an extra
    // or swapped request would fail.
    const QList<QUrl> expected = {links::address(links::kProductPage),
                                  links::address(links::kForum), links::address(links::kSocialPage),
                                  links::address(links::kPlayerStorePage)};
    EXPECT_EQ(opener.requests(), expected);
    for (const QUrl& url : expected)
        EXPECT_EQ(url.scheme(), "https");
    // These six actions have an empty address, so the count stays at the four requests made above.
    shellLinks.downloadAnyVideo();
    shellLinks.launchKNY();
    shellLinks.OpenForumURL();
    shellLinks.OpenFaceBookURL();
    shellLinks.OpenTwitterURL();
    shellLinks.OpenInstagramURL();
    EXPECT_EQ(opener.requests().size(), 4);
}

TEST_F(ShellLinksTest, RefusedOpenIsLoggedNotFatal) {
    // The forum request is recorded and then refused, while the empty address is turned away
    // earlier. Both calls return false, yet only one request is counted.
    opener.setAnswer(false);
    EXPECT_FALSE(links::open(links::address(links::kForum), "the forum"));
    EXPECT_FALSE(links::open(QUrl(), "nothing"));
    EXPECT_EQ(opener.requests().size(), 1) << "an empty address never reaches the opener";
}

TEST_F(ShellLinksTest, AboutShowsTheVersionAndBothLinksOpenTheProductPage) {
    EXPECT_TRUE(about.ui().versionTextField->text().contains(platform::applicationVersion()));
    const QString page = links::address(links::kProductPage).toString();
    EXPECT_EQ(about.ui().productPageBtn->text(), page);
    EXPECT_EQ(about.ui().homePageBtn->text(), page);
    EXPECT_TRUE(about.ui().homePageBtn->font().underline());
    shellLinks.showAboutWindow();
    EXPECT_TRUE(about.window()->isVisible());
    QTest::mouseClick(about.ui().productPageBtn, Qt::LeftButton);
    QTest::mouseClick(about.ui().homePageBtn, Qt::LeftButton);
    ASSERT_EQ(opener.requests().size(), 2);
    EXPECT_EQ(opener.requests().at(0), links::address(links::kProductPage));
    EXPECT_EQ(opener.requests().at(1), links::address(links::kProductPage));
}

TEST_F(ShellLinksTest, AboutIsCentredAtEachShow) {
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    for (int i = 0; i < 2; ++i) {
        about.showWindow(nullptr);
        // Moving the window to a corner before hiding it makes the next show centre it again; a
        // window that merely kept its old position would fail.
        about.window()->move(10, 10);
        about.window()->hide();
        about.showWindow(nullptr);
        const QPoint shown = about.window()->frameGeometry().center();
        // Integer centres can be one pixel off on each axis, and 1 + 1 gives the allowed 2.
        EXPECT_LE((shown - centre).manhattanLength(), 2) << i;
    }
}

TEST(ShellMenus, ItemsFollowTheRunStateInEveryMenuBar) {
    launchtest::Application app;
    ShellMenus menus;
    QWidget launch, converter;
    QMenuBar* first = menus.createMenuBar(&launch);
    QMenuBar* second = menus.createMenuBar(&converter);
    EXPECT_EQ(first->actions().size(), second->actions().size());
    struct Case {
        ItemState state;
        bool open, clearAll, selectAll, extract;
    };
    const Case cases[] = {
        {{false, false, 0, 0}, true, false, true, true},  // idle, empty list
        {{false, false, 3, 1}, true, true, true, true},   // idle with tasks
        {{true, false, 3, 1}, false, false, true, false}, // running
        {{true, true, 3, 1}, false, false, true, false},  // paused
    };
    // The rows are applied to the same menus in turn, so the step from idle to running also shows
    // items being switched off. ClearAll needs both an idle state and tasks, SelectAll stays on
    // throughout, and a paused run gives the same answers as a running one.
    for (const Case& c : cases) {
        menus.updateEnabling(c.state);
        EXPECT_EQ(menus.action(ShellMenus::FileOpen)->isEnabled(), c.open);
        EXPECT_EQ(menus.action(ShellMenus::ClearAll)->isEnabled(), c.clearAll);
        EXPECT_EQ(menus.action(ShellMenus::SelectAll)->isEnabled(), c.selectAll);
        EXPECT_EQ(menus.action(ShellMenus::ToolsExtract)->isEnabled(), c.extract);
        EXPECT_TRUE(menus.action(ShellMenus::HelpAbout)->isEnabled());
    }
    EXPECT_FALSE(menus.action(ShellMenus::OpenMediaToPlay)->isVisible());
}

TEST(ShellMenus, HideMinimizesOurWindows) {
    launchtest::Application app;
    ShellMenus menus;
    QWidget one, two;
    one.show();
    two.show();
    menus.action(ShellMenus::Hide)->trigger();
    // Lets the event loop deliver the window state changes before they are read.
    QTest::qWait(20);
    EXPECT_TRUE(one.isMinimized());
    EXPECT_TRUE(two.isMinimized());
}

} // namespace
