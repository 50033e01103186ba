/*
 * Checks where the resources, helpers and data folders are looked for. Environment variables win
 * over the layout around the executable, and the data folder is worked out anew from the current
 * home on each call. A scope guard changes the variables so that each test leaves the environment
 * as it found it.
 */
#include "Paths.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <cstdlib>

namespace {

// Sets an environment variable for one scope and restores it after.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The name is kept as a pointer, so it must
    // outlive the guard; the literals used here do.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        // Tells an unset variable from one set to empty text, which the destructor restores
        // differently.
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

TEST(Paths, EnvironmentOverridesTheFoldersBesideTheExecutable) {
    {
        ScopedEnv resources("QK_RESOURCES_DIR", "/opt/qk/share/");
        ScopedEnv helpers("QK_HELPERS_DIR", "/opt/qk/libexec");
        // The trailing slash of the variable's value is dropped.
        EXPECT_EQ(platform::resourcesDir(), QStringLiteral("/opt/qk/share"));
        EXPECT_EQ(platform::helpersDir(), QStringLiteral("/opt/qk/libexec"));
    }
    ScopedEnv resources("QK_RESOURCES_DIR", nullptr);
    ScopedEnv helpers("QK_HELPERS_DIR", nullptr);
    // The test binary lives in <build>/tests/bin, so the installed layout is found relative
    // to it.
    EXPECT_TRUE(platform::resourcesDir().endsWith(QStringLiteral("/tests/share/quillomar-kinetta")))
        << platform::resourcesDir().toStdString();
    EXPECT_TRUE(
        platform::helpersDir().endsWith(QStringLiteral("/tests/libexec/quillomar-kinetta")));
}

TEST(Paths, DataFolderFollowsTheHomeOfTheMomentOfTheCall) {
    fixtures::TempHome first;
    const QString firstData = platform::dataDir();
    EXPECT_EQ(firstData, QString::fromStdString(first.path()) +
                             QStringLiteral("/.local/share/Quillomar Kinetta"));
    // The second home takes over while the first still exists, so a path remembered from the first
    // call would fail here.
    fixtures::TempHome second;
    EXPECT_EQ(platform::dataDir(), QString::fromStdString(second.path()) +
                                       QStringLiteral("/.local/share/Quillomar Kinetta"));
}

} // namespace
