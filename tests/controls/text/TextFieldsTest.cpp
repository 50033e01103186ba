// The hyperlink field opens a link once per click, whatever its line count; the editing field
// leaves Ctrl+X and Ctrl+C without a selection to the menus; the time field reports presses.
#include "../window/ControlsApplication.h"

#include "DesktopOpener.h"
#include "text/KNXCustomTextField.h"
#include "text/KNYHyperlinkTextField.h"
#include "text/NSNewTextField.h"

#include <QAction>
#include <QClipboard>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(KNYHyperlinkTextField, LinkOnTwoLinesOpensOncePerClick) {
    controlstest::Application app;
    platform::ScriptedDesktopOpener opener;
    // While scoped lives, opened links go to opener, where the test can read the addresses.
    platform::ScopedDesktopOpener scoped(opener);
    KNYHyperlinkTextField field;
    // 140 pixels is too narrow for the link text, so it breaks over lines and yields one entry per
    // line, each with the whole address. start is 5 in each entry, the length of "Read ", and not
    // the place where that line begins.
    field.resize(140, 120);
    field.setAttributedText(
        "Read <a href=\"https://help.example/guide\">the complete guide to every tool</a> now");
    const QList<HyperlinkInfo> infos = field.hyperlinkInfos();
    ASSERT_GE(infos.size(), 2) << "the link wraps";
    // Two rectangles on one line would share a top and leave the set smaller than the list.
    QSet<qreal> lines;
    for (const HyperlinkInfo& info : infos) {
        EXPECT_EQ(info.url, QUrl("https://help.example/guide"));
        EXPECT_EQ(info.start, 5);
        lines.insert(info.rect.top());
    }
    EXPECT_EQ(lines.size(), infos.size()) << "one rectangle per line";

    field.show();
    QTest::mouseMove(&field, infos[0].rect.center().toPoint());
    EXPECT_EQ(field.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&field, Qt::LeftButton, {}, infos[0].rect.center().toPoint());
    ASSERT_EQ(opener.requests().size(), 1);
    EXPECT_EQ(opener.requests().at(0), QUrl("https://help.example/guide"));
    // The second piece of the same link opens it once more, so the total is 2. A field that opened
    // the link once for each piece would already have failed after the first click.
    QTest::mouseClick(&field, Qt::LeftButton, {}, infos[1].rect.center().toPoint());
    EXPECT_EQ(opener.requests().size(), 2);
}

TEST(KNYHyperlinkTextField, TextWithoutLinksOrAClickBeyondTheTextOpensNothing) {
    controlstest::Application app;
    platform::ScriptedDesktopOpener opener;
    platform::ScopedDesktopOpener scoped(opener);
    KNYHyperlinkTextField field;
    field.resize(300, 80);
    field.setAttributedText("plain words");
    EXPECT_TRUE(field.hyperlinkInfos().isEmpty());
    field.show();
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(10, 5));
    field.setAttributedText("<a href=\"https://a.example/\">a</a>");
    // A single letter does not reach this far across the 300 x 80 field, so the point is in the
    // empty area, where neither cursor nor click may find the link.
    QTest::mouseMove(&field, QPoint(280, 60));
    EXPECT_NE(field.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(280, 60));
    EXPECT_TRUE(opener.requests().isEmpty());
}

class EditingShortcuts : public ::testing::Test {
protected:
    EditingShortcuts() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        auto* cutItem = new QAction("Cut", &window);
        cutItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
        QObject::connect(cutItem, &QAction::triggered, [this] { ++menuCuts; });
        window.addAction(cutItem);
        window.show();
        // The shortcut reaches the action only in an active window, and the keys are meant for
        // field, so both activation and focus are needed.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }

    // app comes before window, as members are made in order and a QWidget needs the application.
    // field is handed to window through the layout, so window deletes it.
    controlstest::Application app;
    QWidget window;
    NSNewTextField* field = new NSNewTextField;
    int menuCuts = 0;
};

TEST_F(EditingShortcuts, CutWithoutSelectionPassesToTheMenus) {
    field->setText("clip name");
    field->deselect();
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(menuCuts, 1);
    EXPECT_EQ(field->text(), "clip name");

    // The selection covers "clip", so the cut leaves " name" with its leading space. The field
    // takes the key itself this time, and the menu count stays at 1.
    field->setSelection(0, 4);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(menuCuts, 1) << "a selection is cut by the field";
    EXPECT_EQ(field->text(), " name");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "clip name");
    // Replaces the "clip" that the cut left on the clipboard.
    QGuiApplication::clipboard()->setText("new ");
    field->setCursorPosition(0);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "new clip name");
}

TEST_F(EditingShortcuts, TakingTheFocusSelectsNothing) {
    auto* other = new QLineEdit(&window);
    window.layout()->addWidget(other);
    field->setText("untouched");
    other->setFocus();
    field->setFocus(Qt::TabFocusReason); // a plain line edit selects all here
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(field->hasSelectedText());
}

TEST(KNXCustomTextField, PressTellsTheDelegateAndNothingElse) {
    controlstest::Application app;
    struct Delegate : KNXCustomTextFieldDelegate {
        KNXCustomTextField* chosen = nullptr;
        void setSelectedTextField(KNXCustomTextField* field) override { chosen = field; }
    } delegate;
    // field is declared after delegate, so it is destroyed first and its delegate is there for its
    // whole life.
    KNXCustomTextField field;
    field.setText("00:00:05");
    field.setMyDelegate(&delegate);
    field.show();
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(delegate.chosen, &field);
    EXPECT_EQ(field.text(), "00:00:05");
}

} // namespace
