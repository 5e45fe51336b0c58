// The quotes window's favourites lists and their file "Usrblock.ini": adding
// up to 512 contracts, removing and dragging rows, the file's text, reading a
// damaged or foreign file, and replacing the file whole or not at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/page/PageStore.h"
#include "windows/FavouriteLists.h"
#include "windows/FavouritesFile.h"

namespace {

using Entries = std::vector<std::string>;

// A contract table's instruments; a lookup ignores letter case and answers
// with the table's spelling, as the kernel's index does.
class ContractNames {
  public:
    // Takes the table's instruments by value; Spelling hands out pointers into this copy, so they
    // stay valid only while the object lives.
    explicit ContractNames(Entries names) : names_(std::move(names)) {}

    // Compares whole names after upper-casing both sides, so "rb2505", "RB2505" and "Rb2505" all
    // answer the pointer to "rb2505"; a prefix or an unknown name answers nullptr.
    const char* Spelling(const char* instrument) const {
        const std::string wanted = Upper(instrument);
        for (const std::string& name : names_) {
            if (Upper(name) == wanted) {
                return name.c_str();
            }
        }
        return nullptr;
    }
    // The lambda captures this, so the ContractNames must outlive every parse that uses the
    // lookup; kTable and the locals in the tests below do.
    InstrumentSpelling Lookup() const {
        return [this](const char* instrument) { return Spelling(instrument); };
    }

  private:
    // Changes only the ASCII letters a to z; every other byte, including those of multibyte text,
    // passes through unchanged.
    static std::string Upper(std::string text) {
        for (char& c : text) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        return text;
    }

    Entries names_;
};

// The names the parse cases resolve against; "zz9999" is not in it, so the case using it reads an
// unknown contract.
const ContractNames kTable({"rb2505", "IF2506", "m2509", "SR505", "cu2507", "au2512"});

// "c0001", "c0002", ... as distinct contract names.
Entries Numbered(int count) {
    Entries names;
    for (int i = 1; i <= count; ++i) {
        char name[16];
        // %04d pads to four digits, so the names stay distinct up to 9999 and fit the 16-byte
        // buffer; the tests ask for at most 513.
        std::snprintf(name, sizeof name, "c%04d", i);
        names.push_back(name);
    }
    return names;
}

// Adds each name in turn to list 0, then 1, then 2; every add must answer Added, so the names of
// one list must be distinct and no more than the capacity.
FavouriteLists ListsOf(const Entries& first, const Entries& second, const Entries& third) {
    FavouriteLists lists;
    const Entries* all[] = {&first, &second, &third};
    for (int list = 0; list < kFavouriteListCount; ++list) {
        for (const std::string& name : *all[list]) {
            EXPECT_EQ(FavouriteAdd::Added, lists.Add(list, name.c_str())) << name;
        }
    }
    return lists;
}

void ExpectLists(const FavouriteLists& lists, const Entries& first, const Entries& second,
                 const Entries& third) {
    // The lists are compared as whole vectors, so the order of entries is checked as well as which
    // entries are there.
    EXPECT_EQ(first, lists.List(0));
    EXPECT_EQ(second, lists.List(1));
    EXPECT_EQ(third, lists.List(2));
}

// ---------------------------------------------------------------- the lists

struct AddStep {
    int list;
    const char* instrument;
    FavouriteAdd outcome;
};

TEST(FavouriteLists, AddAppendsOnlyWhatIsNotThereYet) {
    // The longest accepted name is one character short of kFavouriteInstrumentSize; a name of
    // exactly that size is refused.
    const std::string longest(kFavouriteInstrumentSize - 1, 'x');
    const std::string tooLong(kFavouriteInstrumentSize, 'y');
    // Refused covers an empty or null name and a list index outside 0 to kFavouriteListCount - 1;
    // a refused or repeated add leaves the lists as they were, as the final check shows.
    const AddStep steps[] = {
        {0, "rb2505", FavouriteAdd::Added},
        {0, "IF2506", FavouriteAdd::Added},
        {0, "rb2505", FavouriteAdd::AlreadyThere},
        {0, "RB2505", FavouriteAdd::AlreadyThere},  // the table ignores letter case
        {1, "rb2505", FavouriteAdd::Added},         // each list is its own
        {2, longest.c_str(), FavouriteAdd::Added},
        {2, tooLong.c_str(), FavouriteAdd::Refused},
        {2, "", FavouriteAdd::Refused},
        {2, nullptr, FavouriteAdd::Refused},
        {-1, "m2509", FavouriteAdd::Refused},
        {kFavouriteListCount, "m2509", FavouriteAdd::Refused},
    };
    FavouriteLists lists;
    for (const AddStep& step : steps) {
        EXPECT_EQ(step.outcome, lists.Add(step.list, step.instrument))
            << "list " << step.list << " " << (step.instrument ? step.instrument : "(null)");
    }
    ExpectLists(lists, {"rb2505", "IF2506"}, {"rb2505"}, {longest});
}

TEST(FavouriteLists, AFullListRefusesTheNextContractAndKeepsItsOwn) {
    // Fills list 0 to its capacity of 512 with c0001 to c0512.
    const Entries names = Numbered(kFavouriteListCapacity);
    FavouriteLists lists = ListsOf(names, {}, {});
    ASSERT_EQ(512u, lists.List(0).size());

    EXPECT_EQ(FavouriteAdd::Full, lists.Add(0, "rb2505"));
    // A name that is already there answers AlreadyThere even on a full list, so the duplicate
    // check comes before the capacity check.
    EXPECT_EQ(FavouriteAdd::AlreadyThere, lists.Add(0, names.back().c_str()));
    EXPECT_EQ(names, lists.List(0));
    EXPECT_FALSE(lists.Contains(0, "rb2505"));
    EXPECT_EQ(FavouriteAdd::Added, lists.Add(1, "rb2505"));  // the others are not full

    ASSERT_TRUE(lists.Remove(0, 0));
    // Removing row 0 frees one place; the new name goes to the end, row 511, not into the freed
    // row.
    EXPECT_EQ(FavouriteAdd::Added, lists.Add(0, "rb2505"));
    EXPECT_EQ(511, lists.Find(0, "rb2505"));
}

TEST(FavouriteLists, FindIgnoresLetterCaseAndKnowsOnlyItsList) {
    const FavouriteLists lists = ListsOf({"rb2505", "IF2506"}, {"m2509"}, {});
    EXPECT_EQ(0, lists.Find(0, "rb2505"));
    EXPECT_EQ(1, lists.Find(0, "if2506"));
    EXPECT_EQ(-1, lists.Find(0, "m2509"));
    EXPECT_EQ(0, lists.Find(1, "M2509"));
    EXPECT_EQ(-1, lists.Find(0, "rb250"));  // no prefix matches
    EXPECT_EQ(-1, lists.Find(0, nullptr));
    // List 3 lies past the three lists: Find answers -1 and List an empty vector instead of
    // failing.
    EXPECT_EQ(-1, lists.Find(3, "rb2505"));
    EXPECT_TRUE(lists.List(3).empty());
    EXPECT_TRUE(lists.List(-1).empty());
}

struct RemoveCase {
    int list;
    int row;
    bool removed;
    Entries after;
};

TEST(FavouriteLists, RemoveTakesOutExactlyThatRow) {
    // Each case starts from the same four-entry list 0; a row outside 0 to 3, or a list outside
    // the three, answers false and changes nothing, and list 1 is never touched.
    const RemoveCase cases[] = {
        {0, 0, true, {"IF2506", "m2509", "SR505"}},
        {0, 2, true, {"rb2505", "IF2506", "SR505"}},
        {0, 3, true, {"rb2505", "IF2506", "m2509"}},
        {0, 4, false, {"rb2505", "IF2506", "m2509", "SR505"}},
        {0, -1, false, {"rb2505", "IF2506", "m2509", "SR505"}},
        {3, 0, false, {"rb2505", "IF2506", "m2509", "SR505"}},
    };
    for (const RemoveCase& test : cases) {
        FavouriteLists lists = ListsOf({"rb2505", "IF2506", "m2509", "SR505"}, {"cu2507"}, {});
        EXPECT_EQ(test.removed, lists.Remove(test.list, test.row)) << "row " << test.row;
        ExpectLists(lists, test.after, {"cu2507"}, {});
    }
}

struct MoveCase {
    const char* name;
    int from;
    int to;
    bool moved;
    Entries after;
};

TEST(FavouriteLists, MovePutsTheDraggedEntryAtItsNewRow) {
    const Entries start = {"a", "b", "c", "d", "e"};
    // Move takes the entry out of from and reinserts it so that it ends up at row to. For "down",
    // removing b from a b c d e leaves a c d e, and inserting at 3 gives a c d b e. Both rows must
    // lie in 0 to 4, and from equal to to answers false.
    const MoveCase cases[] = {
        {"up", 3, 1, true, {"a", "d", "b", "c", "e"}},
        {"down", 1, 3, true, {"a", "c", "d", "b", "e"}},
        {"one up", 2, 1, true, {"a", "c", "b", "d", "e"}},
        {"one down", 2, 3, true, {"a", "b", "d", "c", "e"}},
        {"to the top", 4, 0, true, {"e", "a", "b", "c", "d"}},
        {"to the bottom", 0, 4, true, {"b", "c", "d", "e", "a"}},
        {"onto itself", 2, 2, false, start},
        {"from past the end", 5, 0, false, start},
        {"to past the end", 0, 5, false, start},
        {"from before the start", -1, 2, false, start},
    };
    for (const MoveCase& test : cases) {
        FavouriteLists lists = ListsOf({}, start, {"x"});
        EXPECT_EQ(test.moved, lists.Move(1, test.from, test.to)) << test.name;
        EXPECT_EQ(test.after, lists.List(1)) << test.name;
        // The move works on list 1 only; list 2 keeps its single entry.
        EXPECT_EQ(Entries{"x"}, lists.List(2)) << test.name;
    }
}

TEST(FavouriteLists, MessagesEndWithTheProgramsTwoBlanks) {
    // Both messages end in an ideographic full stop and two blanks, and the full message names the
    // capacity 512.
    const std::wstring full = kFavouritesFullText;
    EXPECT_NE(std::wstring::npos, full.find(L"512"));
    EXPECT_EQ(L"。  ", full.substr(full.size() - 3));
    const std::wstring failed = kFavouritesSaveFailedText;
    EXPECT_EQ(L"。  ", failed.substr(failed.size() - 3));
}

// ----------------------------------------------------------- the file's text

TEST(FavouritesFile, TextHoldsEverySectionWithItsKeysInListOrder) {
    const FavouriteLists lists = ListsOf({"rb2505", "IF2506"}, {}, {"SR505"});
    // The sections Block1 to Block3 follow the list order, keys count up from I1, and every line
    // ends in CR LF; an empty list still writes its header, as the second check shows.
    EXPECT_EQ(
        "[Block1]\r\nI1=rb2505\r\nI2=IF2506\r\n"
        "[Block2]\r\n"
        "[Block3]\r\nI1=SR505\r\n",
        FavouritesFileText(lists));
    EXPECT_EQ("[Block1]\r\n[Block2]\r\n[Block3]\r\n", FavouritesFileText(FavouriteLists()));
}

TEST(FavouritesFile, TextReadsBackAsTheSameLists) {
    // A full list of 512 shows that the text carries every entry; the table knows all the names,
    // because the parse keeps only contracts the lookup finds.
    const Entries full = Numbered(kFavouriteListCapacity);
    Entries known = full;
    known.insert(known.end(), {"rb2505", "IF2506", "m2509"});
    const ContractNames table(known);
    const FavouriteLists lists = ListsOf(full, {"m2509", "rb2505"}, {"IF2506"});

    const FavouriteLists read = ParseFavouritesFile(FavouritesFileText(lists), table.Lookup());
    ExpectLists(read, full, {"m2509", "rb2505"}, {"IF2506"});
}

TEST(FavouritesFile, FilePathIsInTheUsersDirectory) {
    // The directory is passed with its trailing backslash, and the file name is appended to it.
    EXPECT_EQ("users\\admin\\Usrblock.ini", FavouritesFilePath("users\\admin\\"));
}

struct ParseCase {
    const char* name;
    std::string bytes;
    Entries first;
    Entries second;
    Entries third;
};

// The zero-byte case builds its bytes with the s suffix; a plain literal turned into std::string
// would be cut at the first \0, and the bytes after it would never reach the parse.
std::vector<ParseCase> ParseCases() {
    using namespace std::string_literals;
    // Each case gives raw file bytes and the three lists the parse must yield with kTable. A
    // section's reading stops at the first missing key number, while an unknown or empty value, or
    // a contract already read, drops only that entry. Headers, keys and blanks are matched
    // loosely, and anything malformed or cut off is skipped without losing what came before it.
    return {
        {"a missing I3 ends the list",
         "[Block1]\r\nI1=rb2505\r\nI2=IF2506\r\nI4=m2509\r\n",
         {"rb2505", "IF2506"},
         {},
         {}},
        {"keys are read by number, not by line",
         "[Block1]\r\nI3=m2509\r\nI1=rb2505\r\nI2=IF2506\r\n",
         {"rb2505", "IF2506", "m2509"},
         {},
         {}},
        {"an unknown contract is dropped and reading goes on",
         "[Block1]\r\nI1=rb2505\r\nI2=zz9999\r\nI3=m2509\r\n",
         {"rb2505", "m2509"},
         {},
         {}},
        {"an empty value is dropped and reading goes on",
         "[Block1]\r\nI1=\r\nI2=m2509\r\n",
         {"m2509"},
         {},
         {}},
        {"the table's spelling is taken",
         "[Block1]\r\nI1=RB2505\r\nI2=if2506\r\nI3=sr505\r\n",
         {"rb2505", "IF2506", "SR505"},
         {},
         {}},
        {"the same contract twice is kept once",
         "[Block1]\r\nI1=rb2505\r\nI2=RB2505\r\nI3=m2509\r\n",
         {"rb2505", "m2509"},
         {},
         {}},
        {"blanks, letter case of names and LF line ends",
         "[ block2 ]\n  i1 =  m2509  \n\tI2\t=\tcu2507\n[BLOCK3]\nI1=au2512",
         {},
         {"m2509", "cu2507"},
         {"au2512"}},
        {"the first of a repeated key counts",
         "[Block1]\r\nI1=rb2505\r\nI1=m2509\r\n",
         {"rb2505"},
         {},
         {}},
        {"other sections, comments and keys are ignored",
         "I1=cu2507\r\n[Style]\r\nI1=au2512\r\n[Block1]\r\n; I1=IF2506\r\nName=x\r\nI01=SR505\r\n"
         "I1=rb2505\r\nI2\r\n[Block4]\r\nI2=m2509\r\n",
         {"rb2505"},
         {},
         {}},
        {"a key past I512 is not read",
         "[Block1]\r\nI1=rb2505\r\nI513=m2509\r\nI5120=SR505\r\n",
         {"rb2505"},
         {},
         {}},
        {"a section without keys is an empty list",
         "[Block1]\r\n[Block2]\r\nI1=m2509\r\n[Block3]",
         {},
         {"m2509"},
         {}},
        {"an unclosed header still starts its section",
         "[Block1]\r\nI1=rb2505\r\n[Block2\r\nI1=m2509\r\n",
         {"rb2505"},
         {"m2509"},
         {}},
        {"cut inside a value",
         "[Block1]\r\nI1=rb2505\r\nI2=IF2506\r\nI3=m25",
         {"rb2505", "IF2506"},
         {},
         {}},
        {"cut inside a key", "[Block1]\r\nI1=rb2505\r\nI", {"rb2505"}, {}, {}},
        {"cut inside a header", "[Block1]\r\nI1=rb2505\r\n[Bloc", {"rb2505"}, {}, {}},
        {"nothing after the first zero byte is read",
         "[Block1]\r\nI1=rb2505\r\nI2=IF\0\0\0\r\n[Block2]\r\nI1=m2509\r\n"s,
         {"rb2505"},
         {},
         {}},
        {"an empty file", "", {}, {}, {}},
        {"not text at all", "\xff\xfe[\x01=\x80\x81]\r\n=\r\n[\r\n]\r\n==", {}, {}, {}},
    };
}

TEST(FavouritesFile, ParseKeepsWhatIsReadableAndKnown) {
    for (const ParseCase& test : ParseCases()) {
        // SCOPED_TRACE adds the case name to every failure raised inside ExpectLists.
        SCOPED_TRACE(test.name);
        ExpectLists(ParseFavouritesFile(test.bytes, kTable.Lookup()), test.first, test.second,
                    test.third);
    }
}

TEST(FavouritesFile, ParseReadsNoMoreThanAListHolds) {
    // Makes 513 distinct names, one past the capacity, writes them as I1 to I513 in Block2, and
    // lets the table know all of them. Only the first 512 come back, so the limit, not an unknown
    // name, drops the last.
    const Entries names = Numbered(kFavouriteListCapacity + 1);
    std::string bytes = "[Block2]\r\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        bytes += "I" + std::to_string(i + 1) + "=" + names[i] + "\r\n";
    }
    const ContractNames table(names);
    const FavouriteLists lists = ParseFavouritesFile(bytes, table.Lookup());
    ExpectLists(lists, {}, Entries(names.begin(), names.end() - 1), {});
}

TEST(FavouritesFile, ParseWithoutALookupKeepsNothing) {
    // With a null lookup no name can be confirmed, so even a well-formed entry is dropped.
    const FavouriteLists lists = ParseFavouritesFile("[Block1]\r\nI1=rb2505\r\n", nullptr);
    ExpectLists(lists, {}, {}, {});
}

// ------------------------------------------------------------ on the disk

// A directory of its own for each test, removed afterwards.
class FavouritesOnDisk : public ::testing::Test {
  protected:
    // Each test gets TempDir()/favourites-<test name>. Anything left there from an earlier run is
    // removed first, because create_directories answers false for a directory that already exists.
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        directory_ = std::filesystem::path(::testing::TempDir()) /
                     (std::string("favourites-") + test->name());
        std::filesystem::remove_all(directory_);
        ASSERT_TRUE(std::filesystem::create_directories(directory_));
        // path_ names the favourites file inside that directory; the tests create the file
        // themselves when they need one.
        path_ = (directory_ / kFavouritesFileName).string();
    }
    // remove_all also clears any temporary file or directory a test left behind.
    void TearDown() override { std::filesystem::remove_all(directory_); }

    static std::string Bytes(const std::string& path) {
        // Binary mode keeps CR LF as written, so comparisons with FavouritesFileText see the exact
        // bytes.
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static void Put(const std::string& path, const std::string& bytes) {
        // The temporary ofstream is flushed and closed at the end of this statement, before the
        // test goes on.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::filesystem::path directory_;
    std::string path_;
};

TEST_F(FavouritesOnDisk, AMissingFileGivesEmptyLists) {
    // A file that does not exist is not an error: all three lists come back empty.
    ExpectLists(LoadFavouritesFile(path_, kTable.Lookup()), {}, {}, {});
}

TEST_F(FavouritesOnDisk, ASavedFileLoadsAsTheSameLists) {
    // The previous file holds three entries, more than list 0 will have, so leftover lines would
    // show if the save did not replace the file whole.
    Put(path_, "[Block1]\r\nI1=cu2507\r\nI2=au2512\r\nI3=SR505\r\n");
    const FavouriteLists lists = ListsOf({"rb2505"}, {"m2509", "IF2506"}, {});
    ASSERT_TRUE(SaveFavouritesFile(path_, lists));

    EXPECT_EQ(FavouritesFileText(lists), Bytes(path_));  // replaced whole, nothing left over
    // The save goes through the path DiskPageStore::TemporaryOf names, and that file must be gone
    // once the save succeeds.
    EXPECT_FALSE(std::filesystem::exists(DiskPageStore::TemporaryOf(path_)));
    ExpectLists(LoadFavouritesFile(path_, kTable.Lookup()), {"rb2505"}, {"m2509", "IF2506"}, {});
}

TEST_F(FavouritesOnDisk, AFailedSaveLeavesThePreviousFileWhole) {
    const std::string previous = "[Block1]\r\nI1=rb2505\r\n[Block2]\r\n[Block3]\r\n";
    Put(path_, previous);
    // The temporary file cannot be created where a directory stands.
    const std::string temporary = DiskPageStore::TemporaryOf(path_);
    ASSERT_TRUE(std::filesystem::create_directory(temporary));

    const FavouriteLists lists = ListsOf({"rb2505", "m2509"}, {}, {});
    // The failed save answers false, and the old bytes stay exactly as they were.
    EXPECT_FALSE(SaveFavouritesFile(path_, lists));
    EXPECT_EQ(previous, Bytes(path_));

    std::filesystem::remove(temporary);
    // With the temporary's path free again the same save succeeds, so the earlier failure came
    // only from the blocked temporary.
    ASSERT_TRUE(SaveFavouritesFile(path_, lists));
    EXPECT_EQ(FavouritesFileText(lists), Bytes(path_));
}

TEST_F(FavouritesOnDisk, SavingIntoAMissingDirectoryFailsAndCreatesNothing) {
    const std::filesystem::path missing = directory_ / "gone";
    const std::string path = (missing / kFavouritesFileName).string();
    // The save does not create missing directories: it answers false, and the missing directory
    // still does not exist afterwards.
    EXPECT_FALSE(SaveFavouritesFile(path, ListsOf({"rb2505"}, {}, {})));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
