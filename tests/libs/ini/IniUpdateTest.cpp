/*
 * Checks how a single value is changed in an INI file. Each test writes a file, calls UpdateCfg
 * and compares the whole file byte for byte, so an unwanted change to comments, blanks or line
 * ends shows up. The call gives 1 when the file was updated and 0 when it was refused or the file
 * is absent. The last test looks at the file system around the update: links, permissions and
 * leftovers.
 */
#include "libini.h"

#include "IniTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(IniUpdate, EditsOnlyWhatItMust) {
    struct Case {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    // A new key goes right after the section's last entry, before the blank line and the comment
    // that lead to the next section. A new section is set off by a blank line, except in an empty
    // file. Added lines take the line ends the file already uses. Of a repeated key the last one
    // is changed, since a lookup returns that one.
    const Case cases[] = {
        {"value replaced in place", "; head\n[A]\nk = old\n# note\nz=1\n", "A", "k", "new",
         "; head\n[A]\nk = new\n# note\nz=1\n"},
        {"names matched ignoring case, spelling kept", "[mp4]\nFORMATNAME=x\n", "MP4", "FormatName",
         "MPEG-4", "[mp4]\nFORMATNAME=MPEG-4\n"},
        {"new key after the section's last entry", "[A]\nx=1\n\n; about B\n[B]\ny=2\n", "A", "k",
         "v", "[A]\nx=1\nk=v\n\n; about B\n[B]\ny=2\n"},
        {"new section at the end", "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
        {"no final line end", "[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v\n"},
        {"CRLF and byte-order mark kept", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "k", "v",
         "\xEF\xBB\xBF[A]\r\nx=1\r\nk=v\r\n"},
        {"CRLF in a new section", "[A]\r\nx=1\r\n", "B", "k", "v",
         "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"unknown lines kept", "[A]\njunk line\nx=1\n[broken\n", "A", "x", "2",
         "[A]\njunk line\nx=2\n[broken\n"},
        {"empty file", "", "High", "k", "v", "[High]\nk=v\n"},
        {"equals and semicolons in the value", "[A]\nPara=\n", "A", "Para", "-vf a=b;c,d",
         "[A]\nPara=-vf a=b;c,d\n"},
        {"the last of a repeated key is the one read", "[A]\nk=1\nk=2\n", "A", "k", "3",
         "[A]\nk=1\nk=3\n"},
        {"blanks around the value dropped", "[A]\n", "A", "k", "  v  ", "[A]\nk=v\n"},
        {"empty value", "[A]\nk=1\n", "A", "k", "", "[A]\nk=\n"},
    };
    IniTestFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = files.write("u.ini", c.before);
        ASSERT_EQ(UpdateCfg(path.c_str(), c.section, c.key, c.value), 1);
        EXPECT_EQ(files.read(path), c.after);
        char readBack[64] = {};
        // Only the result is checked: the key must be found again under the names it was written
        // with, also when its value is empty.
        EXPECT_EQ(SearchCfg(path.c_str(), c.section, c.key, readBack), 1);
    }
}

// Text that would break the file's structure is refused and the file is not touched.
TEST(IniUpdate, RefusesWhatWouldNotReadBack) {
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
    };
    // Written as it stands, the first value would end its line and add a section B with a key of
    // its own. An equals sign in a key would move the split between key and value, and a leading
    // semicolon would turn the entry into a comment.
    const Case cases[] = {
        {"line break in the value", "A", "k", "x\n[B]\ninjected=1"},
        {"carriage return in the value", "A", "k", "x\rinjected=1"},
        {"equals sign in the key", "A", "a=b", "c"},
        {"comment key", "A", ";k", "c"},
        {"bracket in the section", "A]x", "k", "c"},
        {"empty section", "", "k", "c"},
        {"empty key", "A", "", "c"},
    };
    IniTestFiles files;
    const std::string before = "[A]\nk=1\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = files.write("r.ini", before);
        EXPECT_EQ(UpdateCfg(path.c_str(), c.section, c.key, c.value), 0);
        EXPECT_EQ(files.read(path), before);
    }
}

// An update changes an existing file only; a wrong path gives 0 and leaves nothing behind.
TEST(IniUpdate, MissingFileIsNotCreated) {
    IniTestFiles files;
    const std::string path = files.folder() + "/absent.ini";
    EXPECT_EQ(UpdateCfg(path.c_str(), "A", "k", "v"), 0);
    EXPECT_FALSE(fs::exists(path));
}

// The file is replaced by rename: no temporary file stays behind, the permission bits stay, and
// a symbolic link keeps pointing at the (updated) file.
TEST(IniUpdate, ReplacesTheFileSafely) {
    IniTestFiles files;
    const std::string target = files.write("real.ini", "[A]\nk=1\n");
    // 0640 differs from the usual 0644 of a new file, so a replacement that did not copy the bits
    // would be noticed.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const std::string link = files.folder() + "/link.ini";
    fs::create_symlink(target, link);

    // The update goes through the link. Renaming over the link's own path would turn it into a
    // regular file and leave the target with the old value.
    ASSERT_EQ(UpdateCfg(link.c_str(), "A", "k", "2"), 1);

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(files.read(target), "[A]\nk=2\n");
    struct stat info = {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask removes the file type from st_mode and keeps the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(files.folder())) {
        ++entries;
    }
    // The two entries are real.ini and link.ini; a temporary file left behind would be a third.
    EXPECT_EQ(entries, 2);
}

} // namespace
