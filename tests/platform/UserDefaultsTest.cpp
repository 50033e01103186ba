/*
 * Checks that preferences written through one instance are read back by another, and that the
 * backing file is chosen from the home in force when standard() is called. Each test makes its own
 * temporary home first, so it starts with no stored values.
 */
#include "UserDefaults.h"
#include "TempHome.h"
#include "UserDefaultsKeys.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

using platform::UserDefaults;

TEST(UserDefaults, TypedValuesPersistAcrossInstances) {
    fixtures::TempHome home;
    {
        UserDefaults defaults = UserDefaults::standard();
        // Values never stored read as false or as empty text.
        EXPECT_FALSE(defaults.firstLaunch());
        EXPECT_TRUE(defaults.currentVersion().isEmpty());
        defaults.setFirstLaunch(true);
        defaults.setCurrentVersion("1.2.3");
        defaults.setFontConfigHaveCachedFonts(true);
        defaults.setAppleLanguages({"fr", "en"});
    }
    // The writing instance is gone by now, so these values come from the store and not from its
    // memory.
    const UserDefaults again = UserDefaults::standard();
    EXPECT_TRUE(again.firstLaunch());
    EXPECT_EQ(again.currentVersion(), QStringLiteral("1.2.3"));
    EXPECT_TRUE(again.fontConfigHaveCachedFonts());
    EXPECT_EQ(again.appleLanguages(), QStringList({"fr", "en"}));
    EXPECT_TRUE(again.contains(platform::defaults_keys::kCurrentVersion));
    EXPECT_TRUE(QFileInfo(again.filePath()).isFile());
}

TEST(UserDefaults, StoreIsLocatedWhenCalledNotOncePerProcess) {
    fixtures::TempHome first;
    UserDefaults::standard().setLastAppVersion("9.9");
    fixtures::TempHome second;
    // "9.9" stays in the first home's store, so the second home sees no version.
    EXPECT_TRUE(UserDefaults::standard().lastAppVersion().isEmpty());
    EXPECT_TRUE(
        UserDefaults::standard().filePath().startsWith(QString::fromStdString(second.path())));
}

} // namespace
