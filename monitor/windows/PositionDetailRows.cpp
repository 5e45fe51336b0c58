/*
 * Builds the rows of the position details pop-up for one main account, contract and side. It walks
 * the given sub-account list, keeps the sub-accounts that BelongsToMain accepts, and takes each of
 * their positions with that contract and direction that still holds lots. Each row gets the
 * sub-account's number and converted name as its first two cells. The other cells come from
 * PositionCell, through a table that maps each detail column to a positions-list column.
 */
#include "windows/PositionDetailRows.h"

#include <cwchar>

#include "model/FieldText.h"
#include "windows/MainAccountCopies.h"
#include "windows/PositionTable.h"

namespace {

const wchar_t* const kColumnNames[kPositionDetailColumnCount] = {
    L"子账号", L"账号名称", L"合约  ",   L"方向",   L"属性", L"持仓",
    L"可用",   L"开仓均价", L"持仓均价", L"保证金", L"投保"};

const int kDefaultWidths[kPositionDetailColumnCount] = {90, 120, 70, 37, 37, 42,
                                                        42, 80,  80, 84, 50};

// The positions list's column behind each column from 合约 on.
constexpr int kFirstPositionColumn = 2;
// Detail columns 2..10 map to positions columns 1,2,3,4,5,6,7,10,11. For example, detail column 9
// (保证金) reads entry 9 − 2 = 7, which is positions column 10, the margin. The product name and the
// two profit columns are not shown.
const int kPositionColumns[kPositionDetailColumnCount - kFirstPositionColumn] = {1, 2, 3,  4, 5,
                                                                                 6, 7, 10, 11};

}  // namespace

const wchar_t* PositionDetailColumnName(int column) {
    return column >= 0 && column < kPositionDetailColumnCount ? kColumnNames[column] : L"";
}

int PositionDetailDefaultWidth(int column) {
    return column >= 0 && column < kPositionDetailColumnCount ? kDefaultWidths[column] : 0;
}

std::vector<PositionDetailRow> BuildPositionDetailRows(const RecordList<AccountNode*>& subAccounts,
                                                       const AccountNode& main,
                                                       const char* instrument, char direction,
                                                       OrderTextConverter convert) {
    std::vector<PositionDetailRow> rows;
    // A null instrument gives an empty list rather than a string built from null.
    if (instrument == nullptr) {
        return rows;
    }
    const std::string wanted = instrument;
    for (const AccountNode* sub : subAccounts) {
        // Null entries in the list, and sub-accounts of other main accounts, are skipped.
        if (sub == nullptr || !BelongsToMain(*sub, main)) {
            continue;
        }
        for (int index = 0; index < sub->positions.Size(); ++index) {
            const PositionRecord& position = sub->positions[index];
            // The instrument is compared as exact text, and positions at zero or below are
            // dropped.
            if (position.direction != direction || position.volume <= 0 ||
                FieldText(position.instrument) != wanted) {
                continue;
            }
            PositionDetailRow row;
            row.subAccount = sub->id;
            // This is the position's index in the sub-account's list as it was at build time.
            row.position = index;
            wchar_t number[16];
            // The sub-account number is written as plain decimal into a 16-character buffer.
            std::swprintf(number, 16, L"%i", static_cast<int>(sub->id));
            row.cells[0] = number;
            row.cells[1] = convert != nullptr ? convert(FieldText(sub->name).c_str()) : L"";
            for (int column = kFirstPositionColumn; column < kPositionDetailColumnCount; ++column) {
                // The contract is passed as null, which only matters for the product-name column,
                // and that column is never mapped here.
                row.cells[column] = PositionCell(
                    position, kPositionColumns[column - kFirstPositionColumn], nullptr, convert);
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}
