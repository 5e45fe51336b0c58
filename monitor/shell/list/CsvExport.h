#pragma once
// The bytes of a list's export: the captions of all columns in column-index
// order (hidden ones too), then one line per row, fields joined by ',' as they
// are (no quoting), every line ended by "\r\n", and a final empty line. Texts
// arrive in the program's code page.
#include <string>

constexpr size_t kCsvFieldBytes = 63;  // a 64-byte field buffer with its NUL

class CsvSource {
  public:
    virtual ~CsvSource() = default;
    virtual int ColumnCount() const = 0;
    virtual int RowCount() const = 0;
    virtual std::string Caption(int column) const = 0;
    virtual std::string Cell(int row, int column) const = 0;
};

// At most maxBytes bytes, never cutting a double-byte character in two.
std::string CutCodePageText(const std::string& text, size_t maxBytes);

std::string BuildCsv(const CsvSource& source);
