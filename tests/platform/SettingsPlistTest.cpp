/*
 * Exercises the settings property list on real files in a temporary home. Changes go through
 * update(), which reads the file, hands the settings to a callback and writes the result back, so
 * tests can compare typed reads with the raw bytes. The main rules are that foreign keys survive a
 * write and that a file which can't be read as a dictionary is left alone.
 */
#include "SettingsPlist.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using platform::SettingsPlist;

class SettingsPlistTest : public ::testing::Test {
protected:
    QString path() const { return QString::fromStdString(m_home.path()) + "/settings.plist"; }
    void writeRaw(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file reads as empty bytes, which lets the "missing" case below compare against its
    // empty content.
    QByteArray readRaw() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    fixtures::TempHome m_home;
};

TEST_F(SettingsPlistTest, StandardPathIsInTheDataFolder) {
    EXPECT_EQ(SettingsPlist::standardPath(),
              QString::fromStdString(m_home.path()) +
                  "/.local/share/Quillomar Kinetta/Quillomar Kinetta.plist");
}

TEST_F(SettingsPlistTest, RoundTripsTextAndDataAndKeepsUnknownKeys) {
    // A file written elsewhere, with a key of a type this program never writes.
    writeRaw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
             "<plist version=\"1.0\"><dict>"
             "<key>formatIndex</key><string>4</string>"
             "<key>someCounter</key><integer>42</integer>"
             "</dict></plist>\n");
    // The length is passed because the data begins with a zero byte, where a plain C string would
    // end. The 13 bytes are the three escapes, the nine characters after them and the literal's
    // closing zero.
    const QByteArray bookmark("\x00\x01\xff bookmark", 13);
    ASSERT_TRUE(SettingsPlist::update(path(), [&](SettingsPlist& settings) {
        settings.setDestination(QString::fromUtf8("/home/u/Vidéos, clips"));
        settings.setSecurityScopedBookmark(bookmark);
    }));
    const auto read = SettingsPlist::read(path());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->destination(), QString::fromUtf8("/home/u/Vidéos, clips"));
    EXPECT_EQ(read->securityScopedBookmark(), bookmark);
    EXPECT_EQ(read->formatIndex(), QStringLiteral("4"));
    // A key that isn't in the file gives no value at all, which callers can tell from empty text.
    EXPECT_FALSE(read->categoryIndex().has_value());
    // A key of another type is neither text nor data, but it survives the write.
    EXPECT_FALSE(read->string("someCounter").has_value());
    // The typed getters can't show the integer, so the raw file is searched for it.
    EXPECT_TRUE(readRaw().contains("<integer>42</integer>"));
}

TEST_F(SettingsPlistTest, UpdateDoesNothingWhenTheFileCannotBeRead) {
    struct Case {
        const char* name;
        QByteArray content; // empty: no file at all
    };
    const Case cases[] = {
        {"missing", {}},
        {"not a property list", "destination=/tmp\n"},
        {"not a dictionary", "<plist version=\"1.0\"><array><string>x</string></array></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so that "missing" really starts without a file and
        // the others start from their own content.
        QFile::remove(path());
        if (!c.content.isEmpty())
            writeRaw(c.content);
        bool changed = false;
        EXPECT_FALSE(SettingsPlist::update(path(), [&](SettingsPlist& settings) {
            changed = true;
            settings.setCategoryIndex("1");
        }));
        // The callback isn't even entered when reading fails, so code inside it may count on
        // loaded settings.
        EXPECT_FALSE(changed);
        EXPECT_EQ(readRaw(), c.content);
    }
}

// Since update() refuses a missing file, writeEmpty() is the way to get a first file that it will
// accept.
TEST_F(SettingsPlistTest, WriteEmptyMakesAReadableDictionary) {
    ASSERT_TRUE(SettingsPlist::writeEmpty(path()));
    const auto read = SettingsPlist::read(path());
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->destination().has_value());
    // The write is whole-file and atomic: no temporary file is left beside it.
    EXPECT_EQ(QDir(QString::fromStdString(m_home.path())).entryList(QDir::Files).size(), 1);
}

} // namespace
