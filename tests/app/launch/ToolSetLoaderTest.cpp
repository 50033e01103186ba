// The shell over the real tools library, loaded as the application loads it: the library's tiles
// open their tool from before it is loaded, it replaces every held entry with its own, and a
// library that cannot be loaded is told once and leaves its tiles disabled. This binary links the
// shell only, like the application.
#include "ToolSetLoader.h"
#include "LaunchShell.h"
#include "LaunchTestSupport.h"
#include "LaunchWindowController.h"
#include "ScriptedDialogService.h"
#include "TempHome.h"
#include "ToolDispatch.h"
#include "ToolSet.h"
#include "shell/GlobalControllers.h"
#include "shell/HubInterface.h"

#include <QFile>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

struct Shell {
    launchtest::Application app;
    fixtures::TempHome home;
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService dialogScope{dialogs};
    LaunchShell shell;
};

// Alerts that run work of their own while they are up, as a real alert's event loop may.
class AlertWithEvents final : public platform::DialogService {
public:
    std::function<void()> whileUp;
    int alerts = 0;
    int runAlert(const platform::AlertRequest&) override {
        ++alerts;
        if (whileUp)
            std::exchange(whileUp, nullptr)();
        return 0;
    }
    QStringList runOpenPanel(const platform::FilePanelRequest&) override { return {}; }
    QString runSavePanel(const platform::FilePanelRequest&) override { return {}; }
};

} // namespace

TEST(ToolSetLoader, HeldTilesLoadTheLibraryAndOpenItsTool) {
    Shell s;
    ToolSetLoader loader(s.shell, QStringLiteral(QK_TOOLS_LIBRARY));
    loader.registerPendingTools();
    ToolDispatch& table = s.shell.table();
    for (const int tag : toolset::kTags) {
        EXPECT_TRUE(table.acceptsDrops(tag)) << tag;
        EXPECT_TRUE(s.shell.launch().tile(tag)->isEnabled()) << tag;
    }
    EXPECT_FALSE(loader.isLoaded());
    EXPECT_EQ(shell::gConvertController(), nullptr);

    // A click on the video tile before the library was loaded opens the converter.
    EXPECT_TRUE(table.show(101, nullptr));
    ASSERT_TRUE(loader.isLoaded());
    ASSERT_NE(shell::gConvertController(), nullptr);
    EXPECT_EQ(shell::gConvertController()->currentFunctionType(), 1);
    // Every held entry now is the tool's own (which knows whether its window is up).
    for (const int tag : toolset::kTags) {
        ASSERT_NE(table.entry(tag), nullptr) << tag;
        EXPECT_TRUE(bool(table.entry(tag)->isVisible)) << tag;
    }
    EXPECT_TRUE(s.dialogs.alerts().empty());
    EXPECT_EQ(loader.load(), loader.load()); // made once
}

TEST(ToolSetLoader, MissingLibraryIsToldOnceAndItsTilesAreDisabled) {
    Shell s;
    ToolSetLoader loader(s.shell, s.home.path().c_str() + QStringLiteral("/no-such-library.so"));
    loader.registerPendingTools();
    ToolDispatch& table = s.shell.table();
    EXPECT_TRUE(table.show(101, nullptr)); // the held entry ran, and failed to load
    EXPECT_FALSE(loader.isLoaded());
    ASSERT_EQ(s.dialogs.alerts().size(), 1u);
    EXPECT_EQ(s.dialogs.alerts()[0].style, platform::AlertStyle::Critical);
    EXPECT_TRUE(s.dialogs.alerts()[0].message.contains("no-such-library"))
        << s.dialogs.alerts()[0].message.toStdString();
    for (const int tag : toolset::kTags) {
        EXPECT_FALSE(table.isRegistered(tag)) << tag;
        EXPECT_FALSE(s.shell.launch().tile(tag)->isEnabled()) << tag;
    }
    loader.openFiles({QStringLiteral("/tmp/a.mp4")});
    EXPECT_EQ(s.dialogs.alerts().size(), 1u);
}

TEST(ToolSetLoader, WhatArrivesWhileTheLibraryStartsWaitsForIt) {
    launchtest::Application app;
    fixtures::TempHome home;
    // A file where the output folder should go: the library's start-up tells it in an alert.
    QFile blocker(QString::fromStdString(home.path()) + "/Videos");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AlertWithEvents dialogs;
    platform::ScopedDialogService dialogScope{dialogs};
    LaunchShell shell;
    ToolSetLoader loader(shell, QStringLiteral(QK_TOOLS_LIBRARY));
    loader.registerPendingTools();
    // While that alert is up: a click on the video tile and a second launch without files.
    bool loadedDuringStart = true;
    dialogs.whileUp = [&] {
        loadedDuringStart = loader.load() != nullptr;
        shell.table().show(101, nullptr);
        loader.openFiles({});
    };
    ASSERT_NE(loader.load(), nullptr);
    EXPECT_EQ(dialogs.alerts, 1);
    EXPECT_FALSE(loadedDuringStart);
    // One start: the hub is the one that stayed, and the waiting re-open reached it.
    ASSERT_NE(shell::gConvertController(), nullptr);
    EXPECT_TRUE(shell.table().show(101, nullptr));
    EXPECT_EQ(shell::gConvertController()->currentFunctionType(), 1);
}
