/*
 * Runs the profile installer on small templates in a temporary home and checks what it leaves
 * behind after a first install, an upgrade, an interrupted run and a failing copy. The usual path
 * is to install one tagged template, change the data folder as a user or a cut-off run would, then
 * install a second template under another version. The tag inside ini/mp4.ini then tells whose
 * files won. Runs share state through the disk, above all the version stored in defaults.ini, so
 * the order of installs matters. The last test takes the application's own entry point with the
 * shipped template instead.
 */
#include "KNXCommonMethods.h"
#include "Paths.h"
#include "ProfileInstaller.h"
#include "ScriptedDialogService.h"
#include "SettingsPlist.h"
#include "TempHome.h"
#include "libini.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Outcome = ProfileInstaller::Outcome;

// Makes missing parent folders and replaces a file that is already there. A failed ASSERT leaves
// only this helper: the test is marked failed but runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The marker keeps a file that cannot be opened apart from an empty one, so a comparison with
// expected contents fails visibly.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A result of 1 from SearchCfg counts as found. The marker lets a test assert that a key is
// absent, as the fresh install does for Group0.
QString wizardValue(const QString& wizard, const char* key) {
    char value[256] = {};
    return SearchCfg(QFile::encodeName(wizard).constData(), "Groups", key, value) == 1
               ? QString::fromUtf8(value)
               : QStringLiteral("<missing>");
}

// While alive, the calling thread cannot override file permissions, even when the tests run as
// root (capabilities are per thread; the permitted set keeps them for the restore).
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        // If the capabilities cannot be read, m_lowered stays false and the destructor leaves the
        // thread as it is.
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        // Both capability numbers are below 32, so their bits sit in the first of the two 32-bit
        // halves. Clearing the effective set alone is enough, since that is the set the kernel
        // checks.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~WithoutPermissionOverride() {
        // Restores the saved sets only if lowering them worked.
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
    }
    // A copy would put the saved capabilities back a second time, at a moment nobody expects.
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    // Version 3 of the interface carries 64 capability bits, hence the arrays of two; pid 0 means
    // the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_lowered = false;
};

// GoogleTest builds a new fixture object for each test, so each starts with its own home and no
// recorded alerts. Within one test the alerts of all installs made through m_dialogs add up.
class ProfileInstallTest : public ::testing::Test {
protected:
    QString root() const { return QString::fromStdString(m_home.path()); }
    QString data() const { return root() + "/data"; }
    QString profile() const { return data() + "/profile"; }

    // A small template; `tag` marks which version's files ended up where.
    QString makeTemplate(const QByteArray& tag, bool withFavourites = false) {
        // The tag is part of the folder name too, which lets the failing-copy test pick out the
        // copy of template-v2 by the end of its source path.
        const QString dir = root() + "/template-" + QString::fromLatin1(tag);
        // Two groups and no Group0, so an upgrade that has to add the favourites must raise
        // GroupNum to 3.
        QByteArray groups = "[Groups]\nGroupNum=2\nGroup1=Video\nImage1=video.png\n"
                            "Group2=Audio\nImage2=audio.png\n";
        if (withFavourites)
            groups += "Group0=Favorite\nImage0=Favorite_16.png\n";
        writeFile(dir + "/wizard.ini", groups);
        writeFile(dir + "/wizard1.ini", "[Group]\nButtonNum=1\n[Button1]\nName=MP4\n"
                                        "Command=ini/mp4.ini\n");
        // The tag sits in an INI comment line, where it marks the file without adding a key.
        writeFile(dir + "/ini/mp4.ini", "[High]\nTargetType=mp4\n; " + tag + "\n");
        return dir;
    }

    // The values follow the order of Environment's members. The failing-copy test changes dialogs
    // and copy on the returned value before it runs the installer.
    ProfileInstaller::Environment environment(const QString& templateDir, const char* version) {
        return {templateDir,
                data(),
                QString::fromLatin1(version),
                data() + "/settings.plist",
                platform::UserDefaults(root() + "/defaults.ini"),
                &m_dialogs,
                {}};
    }

    // A new installer with newly opened defaults each time, so a second call behaves like another
    // launch and knows of the first only through the disk.
    Outcome install(const QString& templateDir, const char* version) {
        return ProfileInstaller(environment(templateDir, version)).run();
    }

    // The user's own profiles, as saving a custom profile leaves them.
    void addUserProfiles(const QString& folder) {
        // An upgrade has to carry over two things: the favourites' button file and the custom
        // folder it points into. Passing data() instead of profile() puts them where the older
        // layout set them aside.
        writeFile(folder + "/wizard0.ini", "[Group]\nGroupName=favorite\nButtonNum=1\n"
                                           "[Button1]\nName=Mine\nCommand=custom/mine.ini\n");
        writeFile(folder + "/custom/mine.ini", "[High]\nTargetType=mkv\n");
    }

    void expectUserProfilesIn(const QString& folder) {
        EXPECT_EQ(readFile(folder + "/custom/mine.ini"), QByteArray("[High]\nTargetType=mkv\n"));
        EXPECT_TRUE(readFile(folder + "/wizard0.ini").contains("Command=custom/mine.ini"));
    }

    // Covers both ways of working: the .new and .old folders of the swap, and the user's files
    // lying directly in the data folder as the older layout left them.
    void expectNoLeftovers() {
        EXPECT_FALSE(QFileInfo::exists(data() + "/profile.new"));
        EXPECT_FALSE(QFileInfo::exists(data() + "/profile.old"));
        EXPECT_FALSE(QFileInfo::exists(data() + "/wizard0.ini"));
        EXPECT_FALSE(QFileInfo::exists(data() + "/custom"));
    }

    // Opens the defaults file anew, so it sees what the installer really stored.
    QString installedVersion() {
        return platform::UserDefaults(root() + "/defaults.ini").currentVersion();
    }

    fixtures::TempHome m_home;
    platform::ScriptedDialogService m_dialogs;
};

TEST_F(ProfileInstallTest, FreshInstallCopiesTheTemplateAndStoresTheVersion) {
    const QString v1 = makeTemplate("v1");
    EXPECT_EQ(install(v1, "1.0"), Outcome::Installed);
    EXPECT_TRUE(ProfileInstaller::sameTree(v1, profile()));
    EXPECT_EQ(installedVersion(), QStringLiteral("1.0"));
    // A fresh install adds no favourites group: it appears with the first custom profile.
    EXPECT_EQ(wizardValue(profile() + "/wizard.ini", "Group0"), QStringLiteral("<missing>"));
    EXPECT_TRUE(m_dialogs.alerts().empty());
    expectNoLeftovers();
}

TEST_F(ProfileInstallTest, SameVersionLeavesTheFolderAloneAnyOtherVersionUpgrades) {
    const QString v1 = makeTemplate("v1");
    ASSERT_EQ(install(v1, "2.0"), Outcome::Installed);
    // The edit acts as a marker: a run for the same version must leave it, while the run for
    // another version replaces the file and the edit with it.
    writeFile(profile() + "/ini/mp4.ini", "edited by the user");
    EXPECT_EQ(install(v1, "2.0"), Outcome::UpToDate);
    EXPECT_EQ(readFile(profile() + "/ini/mp4.ini"), QByteArray("edited by the user"));
    // A lower version text is a different version too.
    EXPECT_EQ(install(v1, "1.9"), Outcome::Upgraded);
    EXPECT_TRUE(readFile(profile() + "/ini/mp4.ini").contains("v1"));
    EXPECT_EQ(installedVersion(), QStringLiteral("1.9"));
}

TEST_F(ProfileInstallTest, UpgradeKeepsTheUsersProfilesAndAddsTheFavouritesGroup) {
    ASSERT_EQ(install(makeTemplate("v1"), "1.0"), Outcome::Installed);
    addUserProfiles(profile());
    // A file one level deeper shows that the custom folder is carried over with its subfolders,
    // not just its top level.
    writeFile(profile() + "/custom/sub/other.ini", "[Low]\n");
    // An empty settings file holds no category index, so any index found after the upgrade was
    // written by the installer. Here, where the installer adds the group itself, none may appear.
    ASSERT_TRUE(platform::SettingsPlist::writeEmpty(data() + "/settings.plist"));

    EXPECT_EQ(install(makeTemplate("v2"), "2.0"), Outcome::Upgraded);
    EXPECT_TRUE(readFile(profile() + "/ini/mp4.ini").contains("v2"));
    expectUserProfilesIn(profile());
    EXPECT_EQ(readFile(profile() + "/custom/sub/other.ini"), QByteArray("[Low]\n"));
    const QString wizard = profile() + "/wizard.ini";
    // The added group is number 0 and raises the count from 2 to 3; the template's groups keep
    // their numbers, so Group2 is still Audio.
    EXPECT_EQ(wizardValue(wizard, "GroupNum"), QStringLiteral("3"));
    EXPECT_EQ(wizardValue(wizard, "Group0"), QStringLiteral("Favorite"));
    EXPECT_EQ(wizardValue(wizard, "Image0"), QStringLiteral("Favorite_16.png"));
    EXPECT_EQ(wizardValue(wizard, "Group2"), QStringLiteral("Audio"));
    EXPECT_FALSE(platform::SettingsPlist::read(data() + "/settings.plist")->categoryIndex());
    EXPECT_EQ(installedVersion(), QStringLiteral("2.0"));
    EXPECT_TRUE(m_dialogs.alerts().empty());
    expectNoLeftovers();
}

TEST_F(ProfileInstallTest, TemplateWithItsOwnFavouritesResetsTheCategory) {
    ASSERT_EQ(install(makeTemplate("v1"), "1.0"), Outcome::Installed);
    addUserProfiles(profile());
    ASSERT_TRUE(platform::SettingsPlist::writeEmpty(data() + "/settings.plist"));
    // This template brings its own Group0, so the installer must not count it again: GroupNum
    // stays 2. The stored category becomes 1 instead.
    EXPECT_EQ(install(makeTemplate("v2", true), "2.0"), Outcome::Upgraded);
    expectUserProfilesIn(profile());
    EXPECT_EQ(wizardValue(profile() + "/wizard.ini", "GroupNum"), QStringLiteral("2"));
    EXPECT_EQ(platform::SettingsPlist::read(data() + "/settings.plist")->categoryIndex(),
              QStringLiteral("1"));
}

TEST_F(ProfileInstallTest, InterruptedEarlierUpgradesAreRecovered) {
    struct Case {
        const char* name;
        // Leaves the data folder as the interrupted run did.
        std::function<void()> interrupt;
    };
    const Case cases[] = {
        {"older layout: copies set aside, profile folder removed",
         [this] {
             addUserProfiles(data());
             QDir(profile()).removeRecursively();
         }},
        {"older layout: copies set aside, template copied, not yet restored",
         [this] {
             addUserProfiles(data());
             // The installed folder now looks like a bare template, and the only copies of the
             // user's files are the ones set aside in the data folder.
             QFile::remove(profile() + "/wizard0.ini");
             QDir(profile() + "/custom").removeRecursively();
         }},
        {"cut between the two moves of the swap",
         [this] { ASSERT_TRUE(QDir().rename(profile(), data() + "/profile.old")); }},
        {"cut while staging the new folder",
         [this] { writeFile(data() + "/profile.new/ini/half.ini", "[Hi"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults file lies outside the data folder, so from the second case on it still
        // holds 2.0 from the case before. Installing 1.0 must count as a fresh install all the
        // same, because the folder is gone.
        QDir(data()).removeRecursively();
        ASSERT_EQ(install(makeTemplate("v1"), "1.0"), Outcome::Installed);
        addUserProfiles(profile());
        c.interrupt();

        EXPECT_EQ(install(makeTemplate("v2"), "2.0"), Outcome::Upgraded);
        EXPECT_TRUE(readFile(profile() + "/ini/mp4.ini").contains("v2"));
        // A half-staged folder has to be thrown away; building on top of it would carry half.ini
        // into the result.
        EXPECT_FALSE(QFileInfo::exists(profile() + "/ini/half.ini"));
        expectUserProfilesIn(profile());
        EXPECT_EQ(wizardValue(profile() + "/wizard.ini", "Group0"), QStringLiteral("Favorite"));
        expectNoLeftovers();
    }
    EXPECT_TRUE(m_dialogs.alerts().empty());
}

// A copy that keeps failing (a full disk, a read-only folder) is tried a few times; then the
// old folder stays as it was, the version is not stored and the user is told.
TEST_F(ProfileInstallTest, FailingCopiesKeepTheOldFolderAndTellTheUser) {
    struct Case {
        const char* name;
        const char* failingName;   // copies whose source ends with this fail
        int failuresBeforeSuccess; // -1: always
        // Covers a copy whose answer cannot be relied on: the installer has to notice by itself
        // that the result is incomplete.
        bool reportsSuccess;       // the failing copy answers true all the same
        Outcome expected;
    };
    const Case cases[] = {
        {"template copy keeps failing", "template-v2", -1, false, Outcome::Failed},
        {"user folder copy keeps failing", "/custom", -1, false, Outcome::Failed},
        {"copy of the user's folder claims success but is incomplete", "/custom", -1, true,
         Outcome::Failed},
        {"template copy fails once", "template-v2", 1, false, Outcome::Upgraded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(data()).removeRecursively();
        // A service of its own per case, so the alert count starts at zero and leaves out the
        // first install, which reports to m_dialogs.
        platform::ScriptedDialogService dialogs;
        auto setup = environment(makeTemplate("v1"), "1.0");
        ASSERT_EQ(ProfileInstaller(setup).run(), Outcome::Installed);
        addUserProfiles(profile());

        int failingCalls = 0;
        auto upgrade = environment(makeTemplate("v2"), "2.0");
        upgrade.dialogs = &dialogs;
        upgrade.copy = [&](const QString& from, const QString& to) {
            // Matches on the source path, so the other copies go through to the real copyTree.
            // With failuresBeforeSuccess at 1, the first matching call fails (1 <= 1) and the
            // second (2 > 1) is a real copy.
            if (from.endsWith(QLatin1String(c.failingName))) {
                ++failingCalls;
                if (c.failuresBeforeSuccess < 0 || failingCalls <= c.failuresBeforeSuccess) {
                    QDir().mkpath(to + "/partial"); // a failing copy leaves half a folder
                    return c.reportsSuccess;
                }
            }
            return ProfileInstaller::copyTree(from, to);
        };
        EXPECT_EQ(ProfileInstaller(upgrade).run(), c.expected);
        expectUserProfilesIn(profile());
        expectNoLeftovers();
        if (c.expected == Outcome::Failed) {
            // Exactly the allowed number of attempts: the installer neither gives up early nor
            // keeps trying.
            EXPECT_EQ(failingCalls, ProfileInstaller::kCopyAttempts);
            EXPECT_TRUE(readFile(profile() + "/ini/mp4.ini").contains("v1"));
            EXPECT_EQ(installedVersion(), QStringLiteral("1.0"));
            // An ASSERT, because the next line reads the first alert.
            ASSERT_EQ(dialogs.alerts().size(), 1u);
            EXPECT_TRUE(dialogs.alerts()[0].message.contains("kept"));
        } else {
            EXPECT_TRUE(readFile(profile() + "/ini/mp4.ini").contains("v2"));
            EXPECT_TRUE(dialogs.alerts().empty());
        }
    }
}

TEST_F(ProfileInstallTest, DataFolderThatCannotBeMadeFailsOnceWithAnAlert) {
    // Nothing can be created under /proc, whatever the rights of the user running the test.
    auto unwritable = environment(makeTemplate("v1"), "1.0");
    unwritable.dataDir = "/proc/quillomar-kinetta-test/data";
    EXPECT_EQ(ProfileInstaller(unwritable).run(), Outcome::Failed);
    ASSERT_EQ(m_dialogs.alerts().size(), 1u);
    // No version may be stored after a failure, or the next launch would take the profiles as
    // installed.
    EXPECT_TRUE(installedVersion().isEmpty());
}

TEST_F(ProfileInstallTest, ReadOnlyDataFolderLeavesTheInstalledFolderAlone) {
    ASSERT_EQ(install(makeTemplate("v1"), "1.0"), Outcome::Installed);
    addUserProfiles(profile());
    const QString v2 = makeTemplate("v2");
    // Without the write bit nothing can be created, renamed or removed directly in the data
    // folder. The profile folder inside keeps its own rights.
    ASSERT_EQ(chmod(QFile::encodeName(data()).constData(), 0555), 0);
    Outcome outcome = Outcome::Failed;
    bool enforced = false;
    {
        const WithoutPermissionOverride asAnOrdinaryUser;
        QFile probe(data() + "/probe");
        // Tries the permission out instead of asking for the user id: if the file can be created,
        // the folder is not really read-only here and the outcome proves nothing.
        enforced = !probe.open(QIODevice::WriteOnly);
        if (!enforced)
            probe.remove();
        outcome = install(v2, "2.0");
    }
    // Must come before GTEST_SKIP, which returns from the test, so that the temporary home can be
    // cleared away on either path.
    chmod(QFile::encodeName(data()).constData(), 0755);
    if (!enforced)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(outcome, Outcome::Failed);
    expectUserProfilesIn(profile());
    EXPECT_TRUE(readFile(profile() + "/ini/mp4.ini").contains("v1"));
    EXPECT_EQ(installedVersion(), QStringLiteral("1.0"));
    EXPECT_EQ(m_dialogs.alerts().size(), 1u);
}

} // namespace

namespace {

// The application's own wiring: the shipped template, the data folder of the current home and
// this build's version.
TEST(ProfileInstallShipped, ShippedTemplateInstallsIntoTheDataFolder) {
    // Made first, so that the data folder and the standard defaults are looked up inside it and
    // not in the real home.
    fixtures::TempHome home;
    platform::ScriptedDialogService dialogs;
    // Declared after dialogs and so destroyed before it, which means the installed service never
    // outlives its object.
    const platform::ScopedDialogService installed(dialogs);
    const QString shipped = platform::resourcesDir() + "/profile";
    ASSERT_TRUE(QFileInfo(shipped + "/wizard.ini").isFile()) << shipped.toStdString();
    EXPECT_TRUE(KNXCommonMethods::isLastestVersionProfile());
    const QString profile =
        QString::fromStdString(home.path()) + "/.local/share/Quillomar Kinetta/profile";
    EXPECT_TRUE(ProfileInstaller::sameTree(shipped, profile));
    EXPECT_EQ(platform::UserDefaults::standard().currentVersion(), platform::applicationVersion());
    EXPECT_TRUE(KNXCommonMethods::isLastestVersionProfile()); // second caller: nothing to do
    EXPECT_TRUE(dialogs.alerts().empty());
}

} // namespace
