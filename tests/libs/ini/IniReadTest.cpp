/*
 * Checks how INI files are read, by writing small files and looking up values and section names in
 * them. Each destination is filled with a known value before the call, so the tests see both the
 * result code and whether the destination was touched. A lookup gives 1 when the value was stored,
 * 0 when file, section or key is absent, -2 when the value does not fit or is no number, and -1
 * when the request itself is refused. The last tests cover the section list and its limits.
 */
#include "libini.h"

#include "CommaDecimalLocale.h"
#include "IniTestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A text that no row expects to read, so a key that was not found can be told from a key found
// with an empty value.
constexpr char kUntouched[] = "untouched";

TEST(IniRead, TextValuesAcrossFileForms) {
    struct Case {
        const char* name;
        const char* contents;
        const char* section;
        const char* key;
        const char* expected; // nullptr: not found
    };
    // Only the first equals sign splits a line, and semicolons or hashes start a comment only at
    // the start of a line. Thus k = a ; b # c gives everything after the first equals sign, with
    // the outer blanks removed. A key above the first section belongs to none and is not found
    // under A.
    const Case cases[] = {
        {"equals and semicolons stay in the value", "[Sec]\nPara=-vf scale=1:2;x  \n", "Sec",
         "Para", "-vf scale=1:2;x"},
        {"hash inside a value", "[A]\nk = a ; b # c\n", "A", "k", "a ; b # c"},
        {"names ignore letter case", "[Button1]\nname = My MP4\n", "BUTTON1", "Name", "My MP4"},
        {"CRLF line ends", "[A]\r\nk = v \r\nz=1\r\n", "A", "k", "v"},
        {"byte-order mark", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
        {"comment lines are skipped", "; [A]\n[A]\n#k=1\n;k=2\nk=3\n", "A", "k", "3"},
        {"commented section does not exist", "[A]\n; [B]\nk=1\n", "B", "k", nullptr},
        {"UTF-8 bytes pass through", "[Größe]\nk=Schön\n", "Größe", "k", "Schön"},
        {"empty value is found", "[A]\nk=\n", "A", "k", ""},
        {"unknown lines are ignored", "[A]\njunk line\nk=v\n", "A", "k", "v"},
        {"key of another section", "[A]\nk=1\n[B]\nj=2\n", "B", "k", nullptr},
        {"key above every section", "k=1\n[A]\nj=2\n", "A", "k", nullptr},
        {"missing section", "[A]\nk=1\n", "C", "k", nullptr},
        {"empty file", "", "A", "k", nullptr},
    };
    IniTestFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = files.write("read.ini", c.contents);
        char value[64] = {};
        std::strcpy(value, kUntouched);
        // The destination is passed as an array, so its size of 64 is known to the call; a bare
        // pointer is refused for strings, as TypeZeroNeedsTheCapacity shows.
        const int result = SearchCfg(path.c_str(), c.section, c.key, value, kIniString);
        if (c.expected == nullptr) {
            EXPECT_EQ(result, 0);
            EXPECT_STREQ(value, kUntouched);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_STREQ(value, c.expected);
        }
    }
}

// A file that cannot be opened counts as not found for every type of value, and as zero sections
// for the list. Callers can therefore load their defaults first and read over them.
TEST(IniRead, MissingFileLeavesEveryDestination) {
    const char* path = "/nonexistent/qk/profile.ini";
    char text[16] = "keep";
    int32_t number = 77;
    double real = 2.5;
    char names[kIniMaxSections][kIniSectionNameSize] = {};
    std::strcpy(names[0], "keep");
    EXPECT_EQ(SearchCfg(path, "A", "k", text), 0);
    EXPECT_EQ(SearchCfg(path, "A", "k", &number, kIniInt), 0);
    EXPECT_EQ(SearchCfg(path, "A", "k", &real, kIniDouble), 0);
    EXPECT_EQ(GetAllSetions(path, names), 0);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(number, 77);
    EXPECT_EQ(real, 2.5);
    EXPECT_STREQ(names[0], "keep");
}

TEST(IniRead, Numbers) {
    struct Case {
        const char* value;
        int type;
        int expectedResult;
        double expected; // the destination afterwards (it starts at -99)
    };
    // A number is read from the start of the value and the rest is ignored, so 12 kbps gives 12.
    // 2147483648 is one more than an int32_t can hold and is refused instead of being wrapped or
    // clamped. Values without leading digits, and nan, are refused as well.
    const Case cases[] = {
        {"42", kIniInt, 1, 42},
        {"-7", kIniInt, 1, -7},
        {"+3", kIniCount, 1, 3},
        {"12 kbps", kIniInt, 1, 12},
        {"2147483647", kIniInt, 1, 2147483647.0},
        {"2147483648", kIniInt, -2, -99},
        {"abc", kIniInt, -2, -99},
        {"", kIniCount, -2, -99},
        {"29.97", kIniDouble, 1, 29.97},
        {"-1e3", kIniDouble, 1, -1000},
        {"0.5", kIniDouble, 1, 0.5},
        {"1,5", kIniDouble, 1, 1}, // the comma is no decimal point in INI files
        {"nan", kIniDouble, -2, -99},
        {"x1", kIniDouble, -2, -99},
    };
    IniTestFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string path = files.write("n.ini", std::string("[A]\nk=") + c.value + "\n");
        // The type constant tells the reader what the pointer leads to, so the variable has to
        // match it: eight bytes for a double, four for the integer types.
        if (c.type == kIniDouble) {
            double value = -99;
            EXPECT_EQ(SearchCfg(path.c_str(), "A", "k", &value, c.type), c.expectedResult);
            EXPECT_DOUBLE_EQ(value, c.expected);
        } else {
            int32_t value = -99;
            EXPECT_EQ(SearchCfg(path.c_str(), "A", "k", &value, c.type), c.expectedResult);
            EXPECT_EQ(value, static_cast<int32_t>(c.expected));
        }
    }
}

// Under a locale with a decimal comma, the C library's own conversion would stop at the point and
// read 29.97 as 29, and would take 1,5 as one and a half. The file format must not depend on the
// user's locale. The locale object has to live until the last lookup.
TEST(IniRead, DecimalPointUnderCommaLocale) {
    fixtures::CommaDecimalLocale locale;
    if (!locale.active()) {
        GTEST_SKIP() << "no comma-decimal locale (de_DE.UTF-8) could be had";
    }
    IniTestFiles files;
    const std::string path = files.write("n.ini", "[A]\nrate=29.97\nlevel=1,5\n");
    double rate = 0;
    double level = 0;
    EXPECT_EQ(SearchCfg(path.c_str(), "A", "rate", &rate, kIniDouble), 1);
    EXPECT_EQ(SearchCfg(path.c_str(), "A", "level", &level, kIniDouble), 1);
    EXPECT_DOUBLE_EQ(rate, 29.97);
    EXPECT_DOUBLE_EQ(level, 1.0);
}

TEST(IniRead, TypeZeroNeedsTheCapacity) {
    IniTestFiles files;
    const std::string path = files.write("s.ini", "[A]\nk=v\n");
    char value[8] = "keep";
    // The void pointer hides the array's size, so a string read has no limit to keep to and is
    // refused before anything is written. The unknown type 4 is refused the same way.
    void* untyped = value;
    EXPECT_EQ(SearchCfg(path.c_str(), "A", "k", untyped, kIniString), -1);
    EXPECT_EQ(SearchCfg(path.c_str(), "A", "k", untyped, 4), -1);
    EXPECT_STREQ(value, "keep");
}

// The destination sits between guard bytes: a value one byte too long must be refused whole,
// and nothing beyond the field may change.
TEST(IniRead, OverlongValueIsRefusedWithoutOverrun) {
    // All members are char arrays, so there is no padding and the guards touch the field on both
    // sides.
    struct Guarded {
        char before[8];
        char field[8];
        char after[8];
    };
    struct Case {
        const char* value;
        int expectedResult;
        const char* expectedField;
    };
    // The limit counts bytes, not letters: four times Ä is 8 bytes in UTF-8 and leaves no room for
    // the terminator. A value that is too long is refused, never shortened.
    const Case cases[] = {
        {"1234567", 1, "1234567"}, // 7 bytes and the terminator fill the field exactly
        {"12345678", -2, "keep"},  // one byte too many
        {"ÄÄÄÄ", -2, "keep"},      // 8 bytes of UTF-8
        {"a much longer value than the field", -2, "keep"},
    };
    IniTestFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string path = files.write("l.ini", std::string("[A]\nk=") + c.value + "\n");
        Guarded g = {};
        // The whole structure gets the guard byte first, and the field is given a readable text
        // afterwards; in the other order the text would be overwritten.
        std::memset(&g, 0x5A, sizeof g);
        std::strcpy(g.field, "keep");
        EXPECT_EQ(SearchCfg(path.c_str(), "A", "k", g.field), c.expectedResult);
        EXPECT_STREQ(g.field, c.expectedField);
        for (size_t i = 0; i < sizeof g.before; ++i) {
            EXPECT_EQ(g.before[i], 0x5A);
            EXPECT_EQ(g.after[i], 0x5A);
        }
    }
}

// The file has eleven sections, Q11 down to Q1, for a list of ten rows. Row 0 must be Q11 and row
// 9 Q2, while Q1 is dropped. The descending numbers would show a list that had been sorted. The
// key above the first section must not produce a row.
TEST(IniRead, SectionListKeepsFileOrderAndStopsAtTen) {
    std::string contents = "top=1\n";
    for (int i = 11; i >= 1; --i) {
        contents += "[Q" + std::to_string(i) + "]\nk=1\n";
    }
    contents += "[q5]\nmerged=1\n"; // the same section again, in other letter case
    IniTestFiles files;
    const std::string path = files.write("sections.ini", contents);

    // One row more than the list may fill; its text shows whether the call wrote past the limit.
    char rows[kIniMaxSections + 1][kIniSectionNameSize] = {};
    std::strcpy(rows[kIniMaxSections], "guard");
    ASSERT_EQ(GetAllSetions(path.c_str(), rows), kIniMaxSections);
    for (int i = 0; i < kIniMaxSections; ++i) {
        EXPECT_EQ(std::string(rows[i]), "Q" + std::to_string(11 - i));
    }
    EXPECT_STREQ(rows[kIniMaxSections], "guard");
}

// A name one byte shorter than a row fits with its terminator, while one of the full row size does
// not. The long name is left out whole and not counted, so the next name moves up into row 0.
TEST(IniRead, SectionListLeavesOutNamesThatDoNotFit) {
    const std::string longest(kIniSectionNameSize - 1, 'a');
    const std::string tooLong(kIniSectionNameSize, 'b');
    IniTestFiles files;
    const std::string path =
        files.write("names.ini", "[" + tooLong + "]\nk=1\n[" + longest + "]\nk=1\n[Low]\nk=1\n");
    char rows[kIniMaxSections][kIniSectionNameSize] = {};
    ASSERT_EQ(GetAllSetions(path.c_str(), rows), 2);
    EXPECT_EQ(std::string(rows[0]), longest);
    EXPECT_STREQ(rows[1], "Low");
}

} // namespace
