/*
 * Reads a tab-separated table into rows keyed by column name and converts typed values out of
 * those rows. ReadTsv takes the first line that is not blank or '#' as the header and splits each
 * later line with SplitTabs. It rejects cells holding '|' or text GBK cannot hold, and fills every
 * header column in each row. RowReader looks cells up by name, and its typed reads all report
 * through Fail, which keeps only the first error, so a caller can read a whole row and test ok()
 * once.
 */
#include "TsvTable.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Gbk.h"

namespace tradesim {

namespace {

// Strips only spaces and carriage returns, so a CRLF file reads like an LF one; tabs are left for
// SplitTabs.
std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\r')) {
        ++begin;
    }
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\r')) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string> SplitTabs(const std::string& line) {
    // Cells are separated by one or more tabs, so that columns can be aligned;
    // "-" stands for an empty cell.
    std::vector<std::string> cells;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == '\t') {
            ++pos;
        }
        if (pos >= line.size()) {
            break;
        }
        size_t tab = line.find('\t', pos);
        std::string cell = Trim(line.substr(pos, tab == std::string::npos ? tab : tab - pos));
        // A cell that trims to nothing is dropped rather than kept empty, so later cells move
        // left: a, a blank and b between tabs give two cells, a and b. Only "-" holds a column's
        // place as an empty cell.
        if (!cell.empty()) {
            cells.push_back(cell == "-" ? std::string() : cell);
        }
        pos = tab == std::string::npos ? line.size() : tab;
    }
    return cells;
}

}  // namespace

bool ReadTsv(const std::string& path, const std::vector<std::string>& requiredColumns,
             std::vector<TsvRow>* rows, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    std::vector<std::string> columns;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        const std::string where = path + ":" + std::to_string(lineNumber);
        std::vector<std::string> cells = SplitTabs(line);
        // The first kept line is the header; its cells are not checked for '|' or GBK and must
        // match the required columns exactly.
        if (columns.empty()) {
            columns = cells;
            for (const std::string& required : requiredColumns) {
                bool found = false;
                for (const std::string& column : columns) {
                    found = found || column == required;
                }
                if (!found) {
                    *error = where + ": missing column " + required;
                    return false;
                }
            }
            continue;
        }
        if (cells.size() > columns.size()) {
            *error = where + ": " + std::to_string(cells.size()) + " cells for " +
                     std::to_string(columns.size()) + " columns";
            return false;
        }
        TsvRow row;
        row.where = where;
        for (size_t i = 0; i < columns.size(); ++i) {
            std::string gbk;
            // Each header column is filled in every row, so a row with fewer cells than columns
            // gets empty strings for the missing ones.
            const std::string cell = i < cells.size() ? cells[i] : std::string();
            // Texts go into '|'-separated records, where a '|' would shift fields.
            if (cell.find('|') != std::string::npos) {
                *error = where + ": column " + columns[i] + " must not contain |";
                return false;
            }
            if (!Utf8ToGbk(cell, &gbk)) {
                *error = where + ": column " + columns[i] + " is not UTF-8 text that GBK can hold";
                return false;
            }
            // Columns are map keys, so a header naming a column twice keeps only the cell of the
            // later one.
            row.cells[columns[i]] = gbk;
        }
        rows->push_back(std::move(row));
    }
    if (columns.empty()) {
        *error = path + ": no header line";
        return false;
    }
    return true;
}

const std::string* RowReader::Cell(const char* column) {
    auto it = row_.cells.find(column);
    return it == row_.cells.end() ? nullptr : &it->second;
}

// Only the first failure is kept, so the message names the first bad cell of the row.
void RowReader::Fail(const std::string& message) {
    if (error_->empty()) {
        *error_ = row_.where + ": " + message;
    }
}

std::string RowReader::Text(const char* column, bool required) {
    const std::string* cell = Cell(column);
    if (cell == nullptr || cell->empty()) {
        if (required) {
            Fail(std::string("column ") + column + " is empty");
        }
        return std::string();
    }
    return *cell;
}

long long RowReader::Int(const char* column, long long min, long long max) {
    const std::string text = Text(column);
    if (text.empty()) {
        return min;
    }
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // The end-pointer check rejects trailing text such as 12x, and errno catches values beyond the
    // range of long long.
    if (errno != 0 || *end != '\0' || value < min || value > max) {
        Fail(std::string("column ") + column + ": " + text + " is no integer from " +
             std::to_string(min) + " to " + std::to_string(max));
        return min;
    }
    return value;
}

double RowReader::Number(const char* column, bool allowEmpty, double emptyValue) {
    const std::string text = Text(column, !allowEmpty);
    if (text.empty()) {
        return emptyValue;
    }
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0') {
        Fail(std::string("column ") + column + ": " + text + " is no number");
        return emptyValue;
    }
    return value;
}

int RowReader::Choice(const char* column, const std::vector<std::string>& words) {
    const std::string text = Text(column);
    for (size_t i = 0; i < words.size(); ++i) {
        if (text == words[i]) {
            return static_cast<int>(i);
        }
    }
    if (!text.empty()) {
        std::string list;
        for (const std::string& word : words) {
            list += (list.empty() ? "" : ", ") + word;
        }
        Fail(std::string("column ") + column + ": " + text + " is not one of " + list);
    }
    // An empty cell has already failed in Text and, like an unlisted word, returns 0, the index of
    // the first word.
    return 0;
}

}  // namespace tradesim
