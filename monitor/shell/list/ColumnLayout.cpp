/*
 * Reads, writes and resolves the column widths and column orders that the skinned lists keep in
 * settings files as '|'-terminated decimal lists. Parsing tolerates bad fields, and ColumnValues
 * then sizes every list to exactly the list's column count. Each ColumnLayoutKey names the
 * settings keys and the built-in widths of one list. ResolveColumnWidths prefers the user's value,
 * then the skin's, then the built-in one, and ResolveColumnOrder falls back to the identity order
 * whenever the stored order is not a permutation.
 */
#include "shell/list/ColumnLayout.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

std::vector<int> ParseColumnList(const std::string& text) {
    std::vector<int> values;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Each field is read from at most kMaxColumnField characters. A trailing '|' starts no
        // extra field: "48|76|" gives {48, 76}, "" gives none, and "48||76" gives {48, 0, 76}.
        const std::string field = text.substr(start, std::min(end - start, kMaxColumnField));
        // Like atoi, but a number out of range is clamped instead of undefined.
        const long value = std::strtol(field.c_str(), nullptr, 10);
        values.push_back(static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX)));
        start = end + 1;
    }
    return values;
}

std::string FormatColumnList(const std::vector<int>& values) {
    std::string text;
    for (int value : values) {
        // Example: {48, 0, 76} gives "48|0|76|".
        text += std::to_string(value);
        text += '|';
    }
    return text;
}

std::string IdentityColumnOrder(int count) {
    std::vector<int> order;
    for (int i = 0; i < count; ++i) {
        order.push_back(i);
    }
    return FormatColumnList(order);
}

std::vector<int> ColumnValues(const std::string& text, int count) {
    std::vector<int> values = ParseColumnList(text);
    // Extra values are dropped and missing ones become 0. Example: "48|76|" with count 3 gives
    // {48, 76, 0}, and with count 1 gives {48}. A built-in default list longer than its count is
    // cut the same way.
    values.resize(static_cast<size_t>(count > 0 ? count : 0), 0);
    return values;
}

// The width key and the order key are separate fields and may differ, as they do for the trade
// columns of the trade detail.
const ColumnLayoutKey kSubAccountColumns = {
    "SubAccounts5", "SubAccounts5", 21,
    "48|76|124|76|100|100|100|76|100|76|76|100|76|76|100|100|100|48|124|100|256|"};
const ColumnLayoutKey kMainAccountColumns = {
    "MainAccounts5", "MainAccounts5", 19,
    "48|76|124|76|100|100|100|76|100|76|76|100|76|76|100|100|100|48|124|"};
const ColumnLayoutKey kOrderColumns = {"Order", "Order", 12,
                                       "64|54|37|37|60|42|60|42|120|97|72|37"};
const ColumnLayoutKey kPositionColumns = {"Position3", "Position3", 13,
                                          "0|58|37|37|42|42|80|80|90|90|84|84|90|42"};
const ColumnLayoutKey kQuoteColumns = {
    "Quote1", "Quote1", 37,
    "68|116|68|0|68|44|68|44|69|69|62|68|68|68|68|68|68|68|68|0|60|0|108|65|90|123|123|123|123|"
    "123|123|170|134|170|134|170|134|"};
const ColumnLayoutKey kRiskRecordColumns = {"RiskRecord1", "RiskRecord1", 10,
                                            "76|92|92|258|76|44|44|76|76|44|"};
const ColumnLayoutKey kOperationColumns = {
    "Operations", "Operations", 14, "100|100|100|100|100|100|100|100|100|100|100|100|100|100|"};
const ColumnLayoutKey kTradeDetailOrderColumns = {"Order", "Order", 12,
                                                  "79|71|47|47|79|47|79|47|124|76|63|76"};
const ColumnLayoutKey kTradeDetailTradeColumns = {"Trade1", "Trade", 10,
                                                  "79|71|47|47|79|47|63|76|76|47"};
const ColumnLayoutKey kTradeDetailPositionColumns = {"Position3", "Position3", 13,
                                                     "0|68|44|44|44|44|76|76|76|76|76|44|76"};

std::string UserWidthSection(int fontSet, int colourSet) {
    // Example: font set 1 and colour set 2 give "ColWidth12".
    return "ColWidth" + std::to_string(fontSet) + std::to_string(colourSet);
}

std::vector<int> ResolveColumnWidths(const ColumnLayoutKey& key, const std::string& skinValue,
                                     const std::string& userValue) {
    const std::string& skin = skinValue.empty() ? std::string(key.defaultWidths) : skinValue;
    // An empty user value falls back to the skin's value; an empty skin value falls back to the
    // built-in widths.
    return ColumnValues(userValue.empty() ? skin : userValue, key.columns);
}

std::vector<int> ResolveColumnOrder(const ColumnLayoutKey& key, const std::string& userValue) {
    // An empty or short user value pads with zeros, which repeats column 0 and so leads to the
    // identity order.
    std::vector<int> order = ColumnValues(userValue, key.columns);
    // An order that is not a permutation (missing or repeated columns) would
    // leave columns unreachable: the identity is shown instead.
    std::vector<bool> seen(order.size(), false);
    for (int column : order) {
        // Example for 3 columns: "2|0|1|" is kept, while "0|0|1|" (repeat) and "0|1|3|" (out of
        // range) both give {0, 1, 2}.
        if (column < 0 || column >= key.columns || seen[static_cast<size_t>(column)]) {
            return ColumnValues(IdentityColumnOrder(key.columns), key.columns);
        }
        seen[static_cast<size_t>(column)] = true;
    }
    return order;
}
