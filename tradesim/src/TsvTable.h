#pragma once
// Tab-separated table files of the demo data. Lines starting with '#' and
// blank lines are skipped; the first other line names the columns. Cells are
// separated by one or more tabs (so columns may be aligned) and "-" is an
// empty cell. Files are UTF-8; cells are handed out in GBK, trimmed of blanks.
#include <map>
#include <string>
#include <vector>

namespace tradesim {

struct TsvRow {
    std::string where;  // "file:line", for messages
    std::map<std::string, std::string> cells;
};

// Reads path into rows. Fails (with a message naming file and line) when the
// file cannot be read, is not UTF-8 text that GBK can hold, lacks one of the
// required columns, a row has more cells than there are columns, or a cell
// holds '|' (the field separator of the wire).
bool ReadTsv(const std::string& path, const std::vector<std::string>& requiredColumns,
             std::vector<TsvRow>* rows, std::string* error);

// Typed reads from one row. The first failure is kept in *error (which must
// start empty for ok() to mean anything); later reads return defaults.
class RowReader {
  public:
    RowReader(const TsvRow& row, std::string* error) : row_(row), error_(error) {}

    // A cell that must not be empty (required) or may be.
    std::string Text(const char* column, bool required = true);
    // A whole decimal integer within [min, max].
    long long Int(const char* column, long long min, long long max);
    // A decimal number; an empty cell reads as emptyValue when allowed.
    double Number(const char* column, bool allowEmpty = false, double emptyValue = 0);
    // One of the words listed; returns its index.
    int Choice(const char* column, const std::vector<std::string>& words);
    // Records a failure of this row.
    void Fail(const std::string& message);

    bool ok() const { return error_->empty(); }

  private:
    const std::string* Cell(const char* column);

    const TsvRow& row_;
    std::string* error_;
};

}  // namespace tradesim
