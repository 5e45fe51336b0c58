/*
 * Reads the demo tables into memory. Each non-blank, non-comment line is split on tabs; the first
 * such line gives the column names and each later one a row whose cells are converted from UTF-8
 * to GBK, with '-' stored as empty. Lookups go by column name, and DemoData loads the nine tables
 * in turn, stopping at the first that fails.
 */
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DemoTables.h"

std::string Gbk(const std::string& utf8) {
    if (utf8.empty()) {
        return utf8;
    }
    // Each conversion takes two calls: the first, with no buffer, returns the needed length, and
    // the second fills it.
    const int wide =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &text[0], wide);
    const int narrow = WideCharToMultiByte(936, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(narrow), '\0');
    WideCharToMultiByte(936, 0, text.data(), wide, &out[0], narrow, nullptr, nullptr);
    return out;
}

namespace {

// Runs of tabs count as one separator and edge tabs add nothing, so "a\t\tb" gives two cells; an
// empty cell cannot be written as two adjacent tabs.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        if (c == '\t') {
            if (!cell.empty()) {
                cells.push_back(cell);
                cell.clear();
            }
        } else if (c != '\r') {
            cell.push_back(c);
        }
    }
    if (!cell.empty()) {
        cells.push_back(cell);
    }
    return cells;
}

}  // namespace

bool DemoTable::Load(const std::string& directory, const std::string& name) {
    // Binary mode keeps each '\r' in the line, and SplitTabs drops it, so CRLF and LF files read
    // alike.
    std::ifstream in(directory + "\\" + name, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' ||
            line.find_first_not_of("\t\r ") == std::string::npos) {
            continue;
        }
        std::vector<std::string> cells = SplitTabs(line);
        // The header line is kept as it is, without the GBK conversion the data cells get.
        if (columns_.empty()) {
            columns_ = cells;
            continue;
        }
        for (std::string& cell : cells) {
            cell = cell == "-" ? std::string() : Gbk(cell);
        }
        rows_.push_back(cells);
    }
    // A file with no header line counts as unreadable.
    return !columns_.empty();
}

std::string DemoTable::Cell(size_t row, const std::string& column) const {
    for (size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c] == column) {
            // An unknown column, or a row shorter than the header, yields "" rather than failing.
            return row < rows_.size() && c < rows_[row].size() ? rows_[row][c] : std::string();
        }
    }
    return std::string();
}

double DemoTable::Number(size_t row, const std::string& column) const {
    // strtod of "" gives 0, so an empty or missing cell reads as 0.
    return std::strtod(Cell(row, column).c_str(), nullptr);
}

int DemoTable::Find(const std::string& column, const std::string& value) const {
    for (size_t row = 0; row < rows_.size(); ++row) {
        // The scan is linear, and the first matching row wins.
        if (Cell(row, column) == value) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

bool DemoData::Load(const std::string& directory) {
    // && stops at the first table that fails, leaving the tables after it empty.
    return settings.Load(directory, "settings.tsv") &&
           administrators.Load(directory, "administrators.tsv") &&
           groups.Load(directory, "groups.tsv") &&
           mainAccounts.Load(directory, "main_accounts.tsv") &&
           subAccounts.Load(directory, "sub_accounts.tsv") &&
           instruments.Load(directory, "instruments.tsv") &&
           combinations.Load(directory, "combinations.tsv") &&
           positions.Load(directory, "positions.tsv") && orders.Load(directory, "orders.tsv");
}

std::string DemoData::Setting(const std::string& key) const {
    // A key absent from the settings table yields "".
    const int row = settings.Find("key", key);
    return row < 0 ? std::string() : settings.Cell(static_cast<size_t>(row), "value");
}
