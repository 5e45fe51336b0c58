#pragma once
// The simulator's demo data tables, read the way the simulator reads them
// (tab-separated, '#' comments, '-' for empty), texts converted to GBK: what
// the bridge's records are checked against.
#include <map>
#include <string>
#include <vector>

class DemoTable {
  public:
    // Reads directory\name; false when the file cannot be read.
    bool Load(const std::string& directory, const std::string& name);

    size_t Rows() const { return rows_.size(); }
    // Cell of row and column (GBK); "" for '-' or a missing column.
    std::string Cell(size_t row, const std::string& column) const;
    double Number(size_t row, const std::string& column) const;
    // First row whose column equals value; -1 when none.
    int Find(const std::string& column, const std::string& value) const;

  private:
    std::vector<std::string> columns_;
    std::vector<std::vector<std::string>> rows_;
};

// UTF-8 text as GBK (code page 936).
std::string Gbk(const std::string& utf8);

struct DemoData {
    DemoTable settings, administrators, groups, mainAccounts, subAccounts, instruments,
        combinations, positions, orders;
    bool Load(const std::string& directory);
    std::string Setting(const std::string& key) const;
};
