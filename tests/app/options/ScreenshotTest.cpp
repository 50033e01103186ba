// Pictures of the options dialog and the settings pane, filled from a generated clip's task.
#include "Screenshot.h"
#include "KNXSettingsViewController.h"
#include "NSOptionsWindow.h"
#include "OptionsTestSupport.h"

#include <gtest/gtest.h>

using namespace optionstest;

TEST(Screenshot, Options) {
    TaskFixture fixture;
    auto task = fixture.makeTask();
    NSOptionsWindow dialog;
    dialog.InitOptionsWnd(*task->outputOption());
    fixtures::screenshot(dialog, "options");
}

TEST(Screenshot, Settings) {
    TaskFixture fixture;
    auto task = fixture.makeTask();
    task->setAudioTrackName(task->arrayAudioTracks().value(0));
    KNXSettingsViewController pane;
    pane.InitOptionsWnd(*task);
    fixtures::screenshot(pane, "settings");
}
