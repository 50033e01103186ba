// The output folder as the window sees it: a window made before the settings are read still
// shows the folder stored by an earlier run.
#include "DestinationFolder.h"
#include "ConverterTestSupport.h"
#include "SettingsPlist.h"
#include "TempHome.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(DestinationFolder, AStoredFolderIsAnnouncedWhenTheSettingsAreRead) {
    fixtures::TempHome home;
    convertertest::application();
    const QString folder = QDir::homePath() + "/Videos/Stored";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString settingsFile = platform::SettingsPlist::standardPath();
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    platform::SettingsPlist::writeEmpty(settingsFile);
    platform::SettingsPlist::update(
        settingsFile, [&](platform::SettingsPlist& settings) { settings.setDestination(folder); });

    DestinationFolder destination;
    QStringList announced;
    QObject::connect(&destination, &DestinationFolder::folderChanged,
                     [&](const QString& shown) { announced.append(shown); });
    destination.getApplicationConfig();
    EXPECT_EQ(announced, QStringList{folder});
    // Reading the same settings again announces nothing new.
    destination.getApplicationConfig();
    EXPECT_EQ(announced, QStringList{folder});
}
