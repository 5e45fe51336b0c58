// INI lookup with the private-profile rules, and the rate lists of the
// parameter file.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "UniqueTempPath.h"
#include "api/ParamFile.h"

namespace frontapi {
namespace {

// One lookup: the INI text, section, key and default, the buffer size passed in, and the expected
// output, whose length is also the expected return.
struct LookupCase {
    const char* what;
    const char* text;
    const char* section;
    const char* key;
    const char* defaultValue;
    size_t outSize;
    const char* expected;
};

// Section and key names match without regard to ASCII case or surrounding blanks. Only the first
// matching section is searched, so with [a] before [A] the key k of [A] is never found.
TEST(ProfileLookup, Rules) {
    const LookupCase cases[] = {
        {"plain", "[a]\nk=v\n", "a", "k", "d", 64, "v"},
        {"section case", "[Main]\nk=v\n", "mAIN", "k", "d", 64, "v"},
        {"key case", "[a]\nMarginRate=v\n", "a", "marginrate", "d", 64, "v"},
        {"blanks", "  [ a ]  \n  k  =  v w  \n", "a", "k", "d", 64, "v w"},
        {"blanks in query", "[a]\nk=v\n", " a ", " k\t", "d", 64, "v"},
        {"tabs", "[a]\n\tk\t=\tv\t\n", "a", "k", "d", 64, "v"},
        {"crlf", "[a]\r\nk=v\r\nl=w\r\n", "a", "l", "d", 64, "w"},
        {"no final newline", "[a]\nk=v", "a", "k", "d", 64, "v"},
        {"first key wins", "[a]\nk=1\nK=2\n", "a", "k", "d", 64, "1"},
        {"first section wins", "[a]\nx=1\n[A]\nk=2\n", "a", "k", "d", 64, "d"},
        {"other section", "[a]\nk=1\n[b]\nk=2\n", "b", "k", "d", 64, "2"},
        {"key of another section", "[a]\nk=1\n[b]\nj=2\n", "b", "k", "d", 64, "d"},
        {"key before any section", "k=1\n[a]\nj=2\n", "a", "k", "d", 64, "d"},
        {"missing section", "[a]\nk=v\n", "b", "k", "dflt", 64, "dflt"},
        {"missing key", "[a]\nk=v\n", "a", "j", "dflt", 64, "dflt"},
        {"default loses trailing blanks", "", "a", "k", "d e  \t", 64, "d e"},
        {"null default", "", "a", "k", nullptr, 64, ""},
        {"empty value", "[a]\nk=\n", "a", "k", "d", 64, ""},
        {"value with equals", "[a]\nk=x=y\n", "a", "k", "d", 64, "x=y"},
        {"double quotes", "[a]\nk=\" v \"\n", "a", "k", "d", 64, " v "},
        {"single quotes", "[a]\nk='v'\n", "a", "k", "d", 64, "v"},
        {"unmatched quote", "[a]\nk=\"v\n", "a", "k", "d", 64, "\"v"},
        {"comment line", "[a]\n;k=1\nk=2\n", "a", "k", "d", 64, "2"},
        {"line without equals", "[a]\nk\nk=2\n", "a", "k", "d", 64, "2"},
        {"cut to buffer", "[a]\nk=abcdef\n", "a", "k", "d", 4, "abc"},
        {"default cut to buffer", "", "a", "k", "abcdef", 3, "ab"},
        {"byte order mark", "\xef\xbb\xbf[a]\nk=v\n", "a", "k", "d", 64, "v"},
        {"gbk names", "[\xd5\xcb\xbb\xa7]\n\xb1\xd2=1\n", "\xd5\xcb\xbb\xa7", "\xb1\xd2", "d", 64,
         "1"},
        // The trail byte 0x41 ('A') of a double-byte character is not a letter.
        {"gbk trail byte", "[\xb0\x41]\nk=1\n", "\xb0\x61", "k", "d", 64, "d"},
    };
    // Each case writes into a 64-byte buffer prefilled with '#' but passes outSize, so the output
    // must stop and be terminated within outSize. The return is the length written, without the
    // NUL: for "cut to buffer", size 4 gives "abc" and 3.
    for (const LookupCase& c : cases) {
        char out[64];
        std::memset(out, '#', sizeof out);
        const size_t got =
            LookupProfileString(c.text, c.section, c.key, c.defaultValue, out, c.outSize);
        EXPECT_STREQ(out, c.expected) << c.what;
        EXPECT_EQ(got, std::strlen(c.expected)) << c.what;
    }
}

// A zero size or a null buffer returns 0 and writes nothing, so the original "xxx" survives.
TEST(ProfileLookup, ZeroSizedBufferIsLeftAlone) {
    char out[4] = {'x', 'x', 'x', '\0'};
    EXPECT_EQ(LookupProfileString("[a]\nk=v\n", "a", "k", "d", out, 0), 0u);
    EXPECT_STREQ(out, "xxx");
    EXPECT_EQ(LookupProfileString("[a]\nk=v\n", "a", "k", "d", nullptr, 8), 0u);
}

// A null section or key gives the default, here "d" with a return of 1.
TEST(ProfileLookup, NullNamesGiveTheDefault) {
    char out[8];
    EXPECT_EQ(LookupProfileString("[a]\nk=v\n", nullptr, "k", "d", out, sizeof out), 1u);
    EXPECT_STREQ(out, "d");
    EXPECT_EQ(LookupProfileString("[a]\nk=v\n", "a", nullptr, "d", out, sizeof out), 1u);
    EXPECT_STREQ(out, "d");
}

// Each test gets its own fresh directory and uses param.dat inside it. TearDown removes the whole
// directory and ignores any error.
class ParamFileTest : public testing::Test {
  protected:
    void SetUp() override {
        dir = testsupport::UniqueTempPath("frontapi_param_");
        std::filesystem::create_directories(dir);
        path = (dir / "param.dat").string();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void Write(const std::string& text) {
        // Binary mode writes "\r\n" exactly as given, so the CRLF handling is what gets tested.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    std::filesystem::path dir;
    std::string path;
};

// A path that does not exist and a null path both give the default "none", with its length 4.
TEST_F(ParamFileTest, MissingFileGivesTheDefault) {
    char out[16];
    EXPECT_EQ(ReadProfileString("a", "k", "none", out, sizeof out, path.c_str()), 4u);
    EXPECT_STREQ(out, "none");
    EXPECT_EQ(ReadProfileString("a", "k", "none", out, sizeof out, nullptr), 4u);
}

// Lookup from the file is case-insensitive too, so [c01000023] matches C01000023. The CRLF and the
// blanks around the value are dropped, leaving nine characters.
TEST_F(ParamFileTest, ReadsFromTheFile) {
    Write("[c01000023]\r\nrb2405 = 0.1|2|0.3 \r\n");
    char out[16];
    EXPECT_EQ(ReadProfileString("C01000023", "RB2405", "", out, sizeof out, path.c_str()), 9u);
    EXPECT_STREQ(out, "0.1|2|0.3");
}

// The section is 'c' followed by the account flag and then the investor. Flag '0' with 1000023
// reads [c01000023], and flag '1' reads [c11000023]. A missing section or file gives an empty list
// and 0.
TEST_F(ParamFileTest, RateListSectionIsFlagAndInvestor) {
    Write("[c01000023]\nrb2405=1|2\n[c11000023]\nrb2405=3|4\n");
    char list[kRateListSize];
    EXPECT_EQ(ReadRateList(path.c_str(), '0', "1000023", "rb2405", list), 3u);
    EXPECT_STREQ(list, "1|2");
    EXPECT_EQ(ReadRateList(path.c_str(), '1', "1000023", "rb2405", list), 3u);
    EXPECT_STREQ(list, "3|4");
    EXPECT_EQ(ReadRateList(path.c_str(), '1', "1000024", "rb2405", list), 0u);
    EXPECT_STREQ(list, "");
    EXPECT_EQ(ReadRateList((dir / "none.dat").string().c_str(), '0', "1000023", "rb2405", list),
              0u);
    EXPECT_STREQ(list, "");
}

// A 600-character value comes back as its first 511 characters, with a return of 511. The '#'
// prefill shows the NUL is written after them.
TEST_F(ParamFileTest, RateListIsCutAt511Characters) {
    const std::string value(600, '7');
    Write("[c0A]\nx=" + value + "\n");
    char list[kRateListSize];
    std::memset(list, '#', sizeof list);
    EXPECT_EQ(ReadRateList(path.c_str(), '0', "A", "x", list), 511u);
    EXPECT_EQ(std::string(list), value.substr(0, 511));
}

// Fields are numbered from 1 and separated by '|'. An index below 1, an index past the last field,
// an empty field, or a field with no leading number gives 0. Only the leading number counts, so
// "12abc" gives 12 and " 2.5" gives 2.5.
TEST(RateField, Fields) {
    struct Case {
        const char* list;
        int index;
        double expected;
    };
    const Case cases[] = {
        {"0.1|2|3", 1, 0.1},
        {"0.1|2|3", 2, 2},
        {"0.1|2|3", 3, 3},
        {"0.1|2|3", 4, 0},
        {"0.1|2|3|", 4, 0},
        {"0.1|2|3", 0, 0},
        {"0.1|2|3", -1, 0},
        {"", 1, 0},
        {"||7", 3, 7},
        {"||7", 2, 0},
        {"a|b", 1, 0},
        {"1.5e-3|", 1, 0.0015},
        {" 2.5", 1, 2.5},
        {"+3", 1, 3},
        {"-0.5|1", 1, -0.5},
        {"12abc|1", 1, 12},
        // Each number is cut to 15 characters.
        {"0.000123456789012345|1", 1, 0.000123456789},
        {"1234567890123456", 1, 123456789012345.0},
        {"123456789012345", 1, 123456789012345.0},
    };
    // With the 15-character cut, "0.000123456789012345" is read as "0.0001234567890", which is
    // 0.000123456789, and "1234567890123456" is read as "123456789012345".
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RateField(c.list, c.index), c.expected)
            << "\"" << c.list << "\" field " << c.index;
    }
    EXPECT_EQ(RateField(nullptr, 1), 0.0);
}

}  // namespace
}  // namespace frontapi
