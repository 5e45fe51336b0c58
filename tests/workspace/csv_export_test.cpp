// The bytes of a list's export.
#include <gtest/gtest.h>

#include <vector>

#include "shell/list/CsvExport.h"

namespace {

// A list's model: captions, widths (0 = hidden) and rows of cells.
struct Table {
    std::vector<std::string> captions;
    std::vector<int> widths;
    std::vector<std::vector<std::string>> rows;
};

// Serves a Table through the CsvSource interface; no override reads widths, so hidden columns
// reach the export like any other.
struct TableSource : CsvSource, Table {
    TableSource() = default;
    TableSource(const Table& table) : Table(table) {}
    int ColumnCount() const override { return static_cast<int>(captions.size()); }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    std::string Caption(int column) const override { return captions[column]; }
    std::string Cell(int row, int column) const override { return rows[row][column]; }
};

}  // namespace

// The export is the caption line, one line per row and a closing empty line, each ended by CR LF;
// fields are joined by commas with no quoting or escaping, so commas and quotes inside a field go
// out unchanged.
TEST(CsvExport, Bytes) {
    struct Case {
        const char* what;
        Table table;
        std::string bytes;
    } cases[] = {
        {"no rows: captions and an empty line", {{{"A"}, {"B"}}, {50, 50}, {}}, "A,B\r\n\r\n"},
        {"a comma stays as it is",
         {{{"Name"}, {"Note"}}, {50, 50}, {{"x", "1,5"}}},
         "Name,Note\r\nx,1,5\r\n\r\n"},
        {"a hidden column is exported",
         {{{"A"}, {"Hidden"}, {"C"}}, {50, 0, 50}, {{"1", "2", "3"}, {"4", "5", "6"}}},
         "A,Hidden,C\r\n1,2,3\r\n4,5,6\r\n\r\n"},
        {"no quoting", {{{"\"q\""}}, {50}, {{"a\"b"}}}, "\"q\"\r\na\"b\r\n\r\n"},
        {"empty cells", {{{"A"}, {"B"}}, {50, 50}, {{"", ""}}}, "A,B\r\n,\r\n\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildCsv(TableSource(c.table)), c.bytes) << c.what;
    }
}

// Fields are cut to kCsvFieldBytes, 63 bytes in these cases, but never between the two bytes of a
// double-byte character.
TEST(CsvExport, FieldsAreCutAtACharacterBoundary) {
    const std::string wide = "\xd6\xd0";  // one double-byte character
    struct Case {
        std::string text;
        size_t length;
    } cases[] = {
        {std::string(70, 'a'), 63},
        {std::string(63, 'a'), 63},
        {std::string(62, 'a') + wide, 62},  // the character would need bytes 63 and 64
        {std::string(61, 'a') + wide, 63},
        {std::string(61, 'a') + "\xd6", 62},  // a lone lead byte at the end is one byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutCodePageText(c.text, kCsvFieldBytes), c.text.substr(0, c.length));
    }
    TableSource table;
    table.captions = {std::string(80, 'c')};
    table.widths = {50};
    // Traced: the 32 'x' leave 31 bytes; the lead bytes pair up, 15 pairs fill 30, and the 16th
    // pair would need bytes 63 and 64, so the cell keeps 62 bytes. The 80-byte caption is cut at
    // 63.
    table.rows = {{std::string(32, 'x') + std::string(32, '\xd6')}};
    EXPECT_EQ(BuildCsv(table), std::string(63, 'c') + "\r\n" + std::string(32, 'x') +
                                   std::string(30, '\xd6') + "\r\n\r\n");
}
