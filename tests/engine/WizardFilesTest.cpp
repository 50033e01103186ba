// The wizard files as records, and their shared reading: once per change of a file.
#include "WizardFiles.h"
#include "TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A failed assertion leaves only this helper, not the calling test. Truncating rewrites an
// existing file in place, and the size comparison catches a short write.
void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(text), text.size());
}

// Dates the file a minute back, as a file not written just now.
void age(const QString& path) {
    // QFile sets times only on an open file. ReadWrite without Truncate keeps the contents.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
}

// The text takes the way through a real file because load() wants a path. Callers assert the
// optional before they use it.
std::optional<ini::IniFile> parsed(const QByteArray& text) {
    fixtures::TempDir dir;
    const QString path = QString::fromStdString(dir.file("wizard.ini"));
    writeFile(path, text);
    return ini::IniFile::load(path.toStdString());
}

// "index:name:image" per group, or "none".
QString summary(const std::optional<wizard::Groups>& groups) {
    if (!groups)
        return QStringLiteral("none");
    // The count comes first, so it shows even when no group follows: a GroupNum of -1 gives just
    // "-1".
    QStringList parts{QString::number(groups->groupNum)};
    // Name and image go in with one arg() call, which replaces both markers at once. A "%3" inside
    // a name would otherwise be taken for the image's place.
    for (const wizard::Group& group : groups->groups)
        parts << QStringLiteral("%1:%2:%3").arg(group.index).arg(group.name, group.image);
    return parts.join(QLatin1Char(' '));
}

// "name:image:command" per button, its sub-menu as "[title>command,...]"; "-" without ButtonNum.
QString summary(const wizard::Buttons& buttons) {
    // Keeps a missing ButtonNum apart from ButtonNum=0, which has no buttons and gives an empty
    // string.
    if (!buttons.hasButtonNum)
        return QStringLiteral("-");
    QStringList parts;
    for (const wizard::Button& button : buttons.buttons) {
        QString part = QStringLiteral("%1:%2:%3").arg(button.name, button.image, button.command);
        if (!button.menu.empty()) {
            QStringList entries;
            for (const wizard::MenuEntry& entry : button.menu)
                entries << (entry.isSeparator() ? QStringLiteral("|")
                                                : entry.title + QLatin1Char('>') + entry.command);
            part += QLatin1Char('[') + entries.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// One row of a table test: `what` labels the row in failure messages, `text` is the ini file,
// `expected` is what summary() makes of the records.
struct Case {
    const char* what;
    const char* text;
    const char* expected;
};

} // namespace

TEST(WizardRecords, GroupsOfWizardIni) {
    // In the third row group 1 is dropped because Image1 is missing, while group 2 stays as
    // "2::e.png": its name key is there, only empty. Group 4 lies past GroupNum=3. In the last row
    // even a complete Group0 is not read, since 0 is already above -1.
    const Case cases[] = {
        {"no GroupNum", "[Groups]\nGroup1=Phones\nImage1=p.png\n", "none"},
        {"GroupNum no number", "[Groups]\nGroupNum=many\nGroup1=Phones\nImage1=p.png\n", "none"},
        {"indexes 0 to GroupNum, both keys needed",
         "[Groups]\nGroupNum=3\nGroup0=Favorite\nImage0=f.png\nGroup1=NoImage\nImage2=e.png\n"
         "Group2=\nGroup3=DVD\nImage3=d.png\nGroup4=Beyond\nImage4=b.png\n",
         "3 0:Favorite:f.png 2::e.png 3:DVD:d.png"},
        {"keys in any case", "[groups]\ngroupnum=1\nGROUP1=Web Video\nimage1=w.png\n",
         "1 1:Web Video:w.png"},
        {"negative GroupNum", "[Groups]\nGroupNum=-1\nGroup0=Favorite\nImage0=f.png\n", "-1"},
    };
    for (const Case& c : cases) {
        const std::optional<ini::IniFile> file = parsed(c.text);
        ASSERT_TRUE(file) << c.what;
        EXPECT_EQ(summary(wizard::groupsOf(*file)), c.expected) << c.what;
    }
}

TEST(WizardRecords, ButtonsOfGroupFile) {
    // Buttons are more lenient than groups: in the second row Button2 has no section at all and
    // still counts, as "::", while Button3 lies past ButtonNum=2. A separator needs no Command
    // key, and with Menu=0 the Menu1 entry is ignored and the button's own command holds.
    const Case cases[] = {
        {"no ButtonNum", "[Group]\nGroupName=empty\n[Button1]\nName=Lost\n", "-"},
        {"buttons 1 to ButtonNum, missing keys empty",
         "[Group]\nButtonNum=2\n[Button1]\nName=Phone\nImage=p.png\nCommand=ini/p.ini\n"
         "[Button3]\nName=Beyond\n",
         "Phone:p.png:ini/p.ini ::"},
        {"sub-menu with a separator",
         "[Group]\nButtonNum=1\n[Button1]\nname=Sizes\nImage=z.png\nMenu=3\nMenu1=Large\n"
         "Command1=ini/l.ini\nMenu2=separator\nMenu3=Huge\nCommand3=ini/h.ini\n",
         "Sizes:z.png:[Large>ini/l.ini,|,Huge>ini/h.ini]"},
        {"Menu below 1 is one profile",
         "[Group]\nButtonNum=1\n[Button1]\nName=One\nImage=o.png\nCommand=ini/o.ini\nMenu=0\n"
         "Menu1=Ignored\n",
         "One:o.png:ini/o.ini"},
        {"ButtonNum zero", "[Group]\nButtonNum=0\n", ""},
    };
    for (const Case& c : cases) {
        const std::optional<ini::IniFile> file = parsed(c.text);
        ASSERT_TRUE(file) << c.what;
        EXPECT_EQ(summary(wizard::buttonsOf(*file)), c.expected) << c.what;
    }
}

// Hands WizardFiles a reader that counts its calls. The count is how the tests tell records that
// were kept from records that were read again.
class CountingWizardFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running on a folder that does not
        // exist.
        ASSERT_FALSE(m_dir.path().empty());
        writeFile(groupsFile(), "[Groups]\nGroupNum=1\nGroup1=Phones\nImage1=p.png\n");
        writeFile(wizard::groupFile(folder(), 1),
                  "[Group]\nButtonNum=1\n[Button1]\nName=Phone\nImage=p.png\nCommand=ini/p.ini\n");
    }

    QString folder() const { return QString::fromStdString(m_dir.path()); }
    QString groupsFile() const { return wizard::groupsFile(folder()); }
    // Asks m_files each time and keeps nothing itself, so every call may cause a reading.
    QString groupName() { return summary(m_files.groups(folder())); }

    fixtures::TempDir m_dir;
    int m_readings = 0;
    // The reader captures this fixture and otherwise loads the file as usual, so counting does not
    // change the records.
    wizard::WizardFiles m_files{[this](const std::string& path) {
        ++m_readings;
        return ini::IniFile::load(path);
    }};
};

TEST_F(CountingWizardFiles, UnchangedFilesAreReadOnceForEveryCaller) {
    // SetUp wrote both files a moment ago, and files that young are read again on every call.
    // Without the ageing the count could reach 6, three rounds of two files, instead of 2.
    age(groupsFile());
    age(wizard::groupFile(folder(), 1));
    for (int caller = 0; caller < 3; ++caller) {
        EXPECT_EQ(groupName(), "1 1:Phones:p.png");
        const std::optional<wizard::Buttons> buttons = m_files.buttons(folder(), 1);
        ASSERT_TRUE(buttons);
        EXPECT_EQ(summary(*buttons), "Phone:p.png:ini/p.ini");
    }
    EXPECT_EQ(m_readings, 2);

    // A save of the file: the next caller reads it again, and then the new records are kept.
    writeFile(groupsFile(), "[Groups]\nGroupNum=8\nGroup0=Favorite\nImage0=f.png\n");
    // Aged again for the same reason: the first call below reads the new text and the second is
    // served from what was kept, which makes 2 + 1 = 3 readings.
    age(groupsFile());
    EXPECT_EQ(groupName(), "8 0:Favorite:f.png");
    EXPECT_EQ(groupName(), "8 0:Favorite:f.png");
    EXPECT_EQ(m_readings, 3);
}

TEST_F(CountingWizardFiles, FileChangedBetweenTwoReadsIsReadAgain) {
    // Written again at once with the same size: the times may not have moved, so a file that
    // young is never taken from what was kept.
    EXPECT_EQ(groupName(), "1 1:Phones:p.png");
    // "Tablet" and "t.png" are as long as "Phones" and "p.png", so the size gives no hint of the
    // change.
    writeFile(groupsFile(), "[Groups]\nGroupNum=1\nGroup1=Tablet\nImage1=t.png\n");
    EXPECT_EQ(groupName(), "1 1:Tablet:t.png");

    // Replaced by another file of the same size and date, as a copy that keeps the date: a
    // new inode.
    age(groupsFile());
    // This call comes after the ageing, so the Tablet records can be kept now. The replacement
    // below has to displace them.
    EXPECT_EQ(groupName(), "1 1:Tablet:t.png");
    // Taken after the ageing, so the replacement gets exactly the date the kept records belong to.
    // "Camera" and "c.png" keep the size equal as well.
    const QDateTime date = QFileInfo(groupsFile()).lastModified();
    const QString replacement = folder() + "/replacement.ini";
    writeFile(replacement, "[Groups]\nGroupNum=1\nGroup1=Camera\nImage1=c.png\n");
    {
        // The inner scope closes the file, with its date set, before it is renamed.
        QFile file(replacement);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(date, QFileDevice::FileModificationTime));
    }
    // std::rename replaces an existing target on POSIX systems, whereas QFile::rename refuses to.
    // encodeName() turns the paths into the bytes the file system uses.
    ASSERT_EQ(std::rename(QFile::encodeName(replacement).constData(),
                          QFile::encodeName(groupsFile()).constData()),
              0);
    EXPECT_EQ(groupName(), "1 1:Camera:c.png");
}

TEST_F(CountingWizardFiles, MissingFilesAreNotOpened) {
    ASSERT_TRUE(QFile::remove(groupsFile()));
    EXPECT_EQ(groupName(), "none");
    EXPECT_FALSE(m_files.buttons(folder(), 2));
    // A folder in the place of a group file is no file either.
    ASSERT_TRUE(QDir().mkdir(wizard::groupFile(folder(), 3)));
    EXPECT_FALSE(m_files.buttons(folder(), 3));
    // The reader was not even called for a missing file or a folder, so their absence is found out
    // beforehand. This has to be checked before the successful reading below.
    EXPECT_EQ(m_readings, 0);

    // Removed after it was read: gone for the next caller too.
    EXPECT_TRUE(m_files.buttons(folder(), 1));
    ASSERT_TRUE(QFile::remove(wizard::groupFile(folder(), 1)));
    EXPECT_FALSE(m_files.buttons(folder(), 1));
}
