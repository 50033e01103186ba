// The colour request of the dialog service: the real chooser answers the picked colour or
// nothing, the scripted one answers from its script.
#include "OptionsTestSupport.h"
#include "QtDialogService.h"
#include "ScriptedDialogService.h"

#include <QColorDialog>

#include <gtest/gtest.h>

using namespace optionstest;

TEST(ColourChooser, RealChooserAnswersThePickedColourOrNothing) {
    application();
    platform::QtDialogService dialogs;
    whenModalShows<QColorDialog>([](QColorDialog* chooser) {
        chooser->setCurrentColor(QColor(0, 128, 255));
        chooser->accept();
    });
    const auto picked = dialogs.runColorPanel({"Pad colour", QColor(Qt::black)});
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, QColor(0, 128, 255));

    QColor shownAtFirst;
    whenModalShows<QColorDialog>([&](QColorDialog* chooser) {
        shownAtFirst = chooser->currentColor();
        chooser->reject();
    });
    EXPECT_FALSE(dialogs.runColorPanel({"Pad colour", QColor(255, 0, 0)}));
    EXPECT_EQ(shownAtFirst, QColor(255, 0, 0));
}

TEST(ColourChooser, ScriptedAnswersAndRecordsRequests) {
    platform::ScriptedDialogService dialogs;
    dialogs.scriptColorPanel(QColor(1, 2, 3));
    EXPECT_EQ(dialogs.runColorPanel({"a", QColor()}).value_or(QColor()), QColor(1, 2, 3));
    EXPECT_FALSE(dialogs.runColorPanel({"b", QColor()})); // script used up: cancelled
    ASSERT_EQ(dialogs.colorPanels().size(), 2u);
    EXPECT_EQ(dialogs.colorPanels()[1].title, "b");
}
