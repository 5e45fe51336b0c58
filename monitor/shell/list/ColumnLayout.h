#pragma once
// Column widths and order of the skinned lists as stored in settings files:
// decimal numbers each followed by '|'. Widths are kept per skin (fonts
// differ), the order once per user. A width of 0 is a hidden column.
#include <string>
#include <vector>

constexpr int kMaxListColumns = 48;
constexpr size_t kMaxColumnField = 15;  // characters of one field that count

// The fields of a '|' list; a field that is not a number reads as 0 (atoi).
std::vector<int> ParseColumnList(const std::string& text);
// "%i|" for each value.
std::string FormatColumnList(const std::vector<int>& values);
// The identity order "0|1|...|n-1|".
std::string IdentityColumnOrder(int count);
// Exactly count values from a stored list: missing fields are 0.
std::vector<int> ColumnValues(const std::string& text, int count);

// A list's place in the settings: key of its widths and of its order, its
// column count and its built-in default widths.
struct ColumnLayoutKey {
    const char* widthKey;
    const char* orderKey;
    int columns;
    const char* defaultWidths;
};

extern const ColumnLayoutKey kSubAccountColumns;
extern const ColumnLayoutKey kMainAccountColumns;
extern const ColumnLayoutKey kOrderColumns;
extern const ColumnLayoutKey kPositionColumns;
extern const ColumnLayoutKey kQuoteColumns;
extern const ColumnLayoutKey kRiskRecordColumns;
extern const ColumnLayoutKey kOperationColumns;
extern const ColumnLayoutKey kTradeDetailOrderColumns;
extern const ColumnLayoutKey kTradeDetailTradeColumns;
extern const ColumnLayoutKey kTradeDetailPositionColumns;

// Section of a user's widths for font set fs and colour cs: "ColWidth%i%i".
std::string UserWidthSection(int fontSet, int colourSet);

// The widths a list shows: the user's for the current skin, else the skin's
// [ColWidth] value, else the built-in defaults.
std::vector<int> ResolveColumnWidths(const ColumnLayoutKey& key, const std::string& skinValue,
                                     const std::string& userValue);
// The order a list shows: the user's [ColPos] value when it is a permutation
// of the columns, else the identity.
std::vector<int> ResolveColumnOrder(const ColumnLayoutKey& key, const std::string& userValue);
