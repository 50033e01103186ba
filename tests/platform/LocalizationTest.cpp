/*
 * Runs the text table and the image lookup against a resources folder built inside a temporary
 * home. The fixture points QK_RESOURCES_DIR there before each test and puts the old value back
 * afterwards. Because the table is held between calls, a test writes its file first and then calls
 * reloadLocalization() before it looks anything up.
 */
#include "Localization.h"
#include "ImageLookup.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdlib>

namespace {

// Points QK_RESOURCES_DIR at a small resources folder made by the test.
class ResourcesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("QK_RESOURCES_DIR");
        m_old = old ? old : "";
        m_root = QString::fromStdString(m_home.path()) + "/res";
        QDir().mkpath(m_root + "/localization");
        QDir().mkpath(m_root + "/images");
        setenv("QK_RESOURCES_DIR", m_root.toUtf8().constData(), 1);
    }
    void TearDown() override {
        // The variable goes back before the reload, so the reload no longer looks at this test's
        // folder and its texts don't leak into later tests.
        setenv("QK_RESOURCES_DIR", m_old.c_str(), 1);
        platform::reloadLocalization();
    }
    // The parent folder must exist already. A failed ASSERT leaves only this helper, not the test
    // that called it.
    void write(const QString& relative, const QByteArray& bytes) {
        QFile file(m_root + "/" + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    fixtures::TempHome m_home;
    QString m_root;
    std::string m_old;
};

TEST_F(ResourcesFixture, KnownKeysGiveTheirTextAndMissingKeysGiveTheKey) {
    write("localization/en.json", R"({"RightMenuConvertNow": "Convert Now", "Open": "Open…"})");
    platform::reloadLocalization();
    EXPECT_EQ(platform::localized("RightMenuConvertNow"), QStringLiteral("Convert Now"));
    EXPECT_EQ(platform::localized("Open"), QString::fromUtf8("Open…"));
    EXPECT_EQ(platform::localized("Not in the table"), QStringLiteral("Not in the table"));
}

TEST_F(ResourcesFixture, WithoutATableEveryKeyGivesItself) {
    platform::reloadLocalization();
    EXPECT_EQ(platform::localized("Alert"), QStringLiteral("Alert"));
}

TEST_F(ResourcesFixture, ShippedTableIsValidJson) {
    // This test needs the real folder, so it undoes SetUp's redirection. The variable must
    // therefore name the shipped resources when the suite starts.
    setenv("QK_RESOURCES_DIR", m_old.c_str(), 1);
    QFile file(QString::fromStdString(m_old) + "/localization/en.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    platform::reloadLocalization();
    EXPECT_EQ(platform::localized("Ini file is Null"), QStringLiteral("Ini file is Null"));
    // A missing key would come back unchanged, so a different text proves that the table was
    // loaded.
    EXPECT_NE(platform::localized("RightMenuConvertNow"), QStringLiteral("RightMenuConvertNow"));
}

TEST_F(ResourcesFixture, ImagesAreFoundByNameWithOrWithoutTheirExtension) {
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(m_root + "/images/audio.png"));
    ASSERT_TRUE(picture.save(m_root + "/images/Favorite_16.png"));
    EXPECT_EQ(platform::imageNamed("audio").size(), QSize(4, 3));
    EXPECT_EQ(platform::imageNamed("Favorite_16.png").size(), QSize(4, 3));
    EXPECT_TRUE(platform::imageNamed("missing").isNull());
    // A name never reaches outside the images folder.
    ASSERT_TRUE(picture.save(m_root + "/outside.png"));
    // The file does exist, so the empty path comes from the name being refused and not from a
    // failed search.
    EXPECT_TRUE(platform::imagePathNamed("../outside.png").isEmpty());
}

} // namespace
