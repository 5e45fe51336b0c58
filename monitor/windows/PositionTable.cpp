/*
 * Holds the model behind the positions window and the quick-close logic. PositionTable keeps one
 * row per position of a list, newest first, with thirteen text cells. It rewrites only the cells
 * that a kernel change or a quote covers, and reports which rows it wrote so the window repaints
 * just those. The free functions build the cell texts and inks, and the labels of the four
 * quick-close buttons. QuickCloseTasks and SideCloseTasks turn positions into close tasks, plus
 * cancel tasks when automatic cancelling is on, together with the count of lots left frozen. These
 * functions read the account and settings they are given and change nothing, so the caller queues
 * the tasks itself.
 */
#include "windows/PositionTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "WindowMessages.h"
#include "model/FieldText.h"
#include "model/NumberText.h"
#include "orders/OrderPlan.h"

const wchar_t kQuickCloseNoSelection[] = L"请先选中需要平仓的合约。按住 Ctrl 键可进行多选。  ";
const wchar_t kAllLotsFrozenText[] = L"现有的平仓委托还未成交，持仓被冻结，不可平仓。";

namespace {

const wchar_t* const kColumnNames[kPositionColumnCount] = {
    L"品种",     L"合约   ",  L"方向",     L"属性",   L"持仓", L"可用", L"开仓均价",
    L"持仓均价", L"浮动盈亏", L"持仓盈亏", L"保证金", L"投保", L"明细"};

// Available lots are the position's volume minus its frozen lots. For example, 5 held with 3
// frozen gives 2.
int Available(const PositionRecord& position) {
    return position.volume - position.frozen;
}

// The cells each change flag covers.
bool Covers(unsigned flags, int column) {
    // Columns 0..3, 11 and 12 are covered by no flag, so Write rewrites them only on a full write
    // (kAllCells).
    switch (column) {
        case 4:
            return (flags & kPositionVolume) != 0;
        case 5:
            return (flags & kPositionAvailable) != 0;
        case 6:
        case 7:
            return (flags & kPositionAverages) != 0;
        case 8:
        case 9:
            return (flags & kPositionProfits) != 0;
        case 10:
            return (flags & kPositionMargin) != 0;
        default:
            return false;
    }
}

// Write treats this exact value as a full write, which also turns on the contract lookup. Any
// other flag set is read bit by bit through Covers.
constexpr unsigned kAllCells = 0xFFFF;

// The closing side and offset of a position, and its hedge and side letters.
char ClosingDirection(const PositionRecord& position) {
    // A long position ('2') closes with direction '1', and any other position closes with '0'.
    return position.direction == '2' ? '1' : '0';
}
char ClosingOffset(const PositionRecord& position) {
    // A dateKind of 2, shown as 今仓, closes with offset '3'. Every other dateKind closes with '1'.
    return position.dateKind == 2 ? '3' : '1';
}
const wchar_t* SideLetter(const PositionRecord& position) {
    return position.direction == '2' ? L"买" : L"卖";
}
const wchar_t* HedgeLetter(char hedge) {
    // Hedge '3' maps to 保, '2' maps to 套, and every other value maps to 投.
    return hedge == '3' ? L"保" : hedge == '2' ? L"套" : L"投";
}

// A close order task of a position with the quick-close price settings.
TaskRecord CloseTask(const AccountNode& account, const PositionRecord& position, int volume,
                     const KernelSettings& settings, const ContractRecord* contract) {
    TaskRecord task;
    task.subAccount = account.id;
    std::snprintf(task.instrument, sizeof task.instrument, "%s",
                  FieldText(position.instrument).c_str());
    task.direction = ClosingDirection(position);
    task.offset = ClosingOffset(position);
    task.hedge = position.hedge;
    task.type = kTaskOrder;
    task.volume = volume;
    CopyWide(task.origin, L"快捷平仓");
    // With expressPrice 2, the order goes at the limit price: upper limit for direction '0', lower
    // limit otherwise, with timeOut −1. Otherwise the queue price (1) or the opposite price is
    // used, with the E-settings for timeout and re-entry.
    if (settings.expressPrice == 2) {
        task.priceKind =
            static_cast<uint8_t>(task.direction == '0' ? kPriceUpperLimit : kPriceLowerLimit);
        task.timeOut = -1;
    } else {
        task.priceKind =
            static_cast<uint8_t>(settings.expressPrice == 1 ? kPriceQueue : kPriceOpposite);
        task.timeOut = settings.timeOutE;
        task.reInput = static_cast<uint8_t>(settings.reInputOrderE != 0);
        task.maxReInputOffset = settings.maxReInputOffsetE;
        // The offset is counted in ticks. For example, priceOffsetE 2 with a tick of 0.2 gives
        // 0.4. With no contract known, the offset is 0.
        task.priceParameter =
            settings.priceOffsetE * (contract != nullptr ? contract->priceTick : 0);
    }
    return task;
}

// An order counts as working unless its status is '0' or '5', or its status and submit status are
// both '4'. Only working orders are cancelled for a quick close.
bool Working(const OrderRecord& order) {
    return order.orderStatus != '0' && order.orderStatus != '5' &&
           !(order.orderStatus == '4' && order.submitStatus == '4');
}

}  // namespace

unsigned PositionCellsOfNotification(int kernelFlags) {
    // The match is on the exact value, so a notification that combines values falls to the default
    // and rewrites all cells.
    switch (kernelFlags) {
        case kPositionsFrozen:
            return kPositionAvailable;
        case kPositionsMargins:
            return kPositionMargin;
        case kPositionsAverages:
            return kPositionAverages | kPositionProfits;
        default:
            return kAllCells;
    }
}

const wchar_t* PositionColumnName(int column) {
    return column >= 0 && column < kPositionColumnCount ? kColumnNames[column] : L"";
}

std::wstring PositionCell(const PositionRecord& position, int column,
                          const ContractRecord* contract, OrderTextConverter convert) {
    switch (column) {
        case 0:
            // The product name needs both the contract and a converter. If either is missing, the
            // cell stays empty.
            return contract != nullptr && convert != nullptr
                       ? convert(FieldText(contract->productName).c_str())
                       : L"";
        case 1:
            return AsciiWide(FieldText(position.instrument));
        case 2:
            return position.direction == '2' ? L"买" : position.direction == '3' ? L"卖" : L"";
        case 3:
            // dateKind 0 shows "-", 2 shows 今仓, and any other value shows 昨仓.
            return position.dateKind == 0 ? L"-" : position.dateKind == 2 ? L"今仓" : L"昨仓";
        case 4:
            return IntegerText(position.volume);
        case 5:
            return IntegerText(Available(position));
        case 6:
            return TrimmedNumber(position.openAverage, 3);
        case 7:
            return TrimmedNumber(position.holdingAverage, 3);
        case 8:
            return TrimmedNumber(position.floatingProfit, 2);
        case 9:
            return TrimmedNumber(position.positionProfit, 2);
        case 10:
            return TrimmedNumber(position.margin, 2);
        case 11:
            return HedgeText(position.hedge);
        default:
            return L"";
    }
}

CellInk PositionCellInk(int column, const std::wstring& text) {
    switch (column) {
        case 1:
            return CellInk::Contract;
        case 2:
            // Any text other than 买, including an empty cell, takes the Sell ink.
            return text == L"买" ? CellInk::Buy : CellInk::Sell;
        case 3:
            return text == L"昨仓"   ? CellInk::Close
                   : text == L"今仓" ? CellInk::CloseToday
                                     : CellInk::Open;
        case 8:
        case 9:
            // A profit beginning with "-" takes the Sell ink. Everything else, including zero,
            // takes the Buy ink.
            return text.rfind(L"-", 0) == 0 ? CellInk::Sell : CellInk::Buy;
        default:
            return CellInk::Plain;
    }
}

void PositionTable::Fill(const RecordList<PositionRecord>* positions) {
    rows_.Rows().clear();
    if (positions == nullptr) {
        return;
    }
    // The rows are filled last to first, so the newest position is on top, and row.item keeps the
    // list index. For example, with three positions, rows 0, 1 and 2 hold items 2, 1 and 0.
    for (int index = positions->Size() - 1; index >= 0; --index) {
        Rows::Row row;
        row.item = index;
        Write(row, (*positions)[index], kAllCells);
        rows_.Rows().push_back(std::move(row));
    }
}

std::vector<int> PositionTable::Update(const RecordList<PositionRecord>& positions, int index,
                                       unsigned flags) {
    std::vector<int> written;
    for (int row = 0; row < RowCount(); ++row) {
        Rows::Row& entry = rows_.Rows()[static_cast<size_t>(row)];
        // An index of −1 writes every row. Rows whose item is past the end of a shrunken list are
        // skipped rather than read out of range.
        if ((index < 0 || entry.item == index) && entry.item < positions.Size()) {
            Write(entry, positions[entry.item], flags);
            written.push_back(row);
        }
    }
    return written;
}

std::vector<int> PositionTable::QuoteChanged(const RecordList<PositionRecord>& positions,
                                             const char* instrument) {
    std::vector<int> written;
    for (int row = 0; row < RowCount(); ++row) {
        Rows::Row& entry = rows_.Rows()[static_cast<size_t>(row)];
        // Only rows of exactly this instrument are touched, and only their two profit cells are
        // rewritten.
        if (entry.item < positions.Size() &&
            FieldText(positions[entry.item].instrument) == instrument) {
            Write(entry, positions[entry.item], kPositionProfits);
            written.push_back(row);
        }
    }
    return written;
}

CellInk PositionTable::Ink(int row, int column) const {
    return PositionCellInk(column, Cell(row, column));
}

void PositionTable::Write(Rows::Row& row, const PositionRecord& position, unsigned flags) const {
    const ContractRecord* contract = nullptr;
    // The contract is needed only for the product column. That column is written only on a full
    // write, so partial writes skip the lookup.
    if (flags == kAllCells && lookup_) {
        contract = lookup_(FieldText(position.instrument).c_str());
    }
    for (int column = 0; column < kPositionColumnCount; ++column) {
        if (flags == kAllCells || Covers(flags, column)) {
            row.cells[column] = PositionCell(position, column, contract, convert_);
        }
    }
}

QuickCloseLabels LabelQuickClose(const PositionRecord* selected, const ContractRecord* contract,
                                 bool autoCancel) {
    QuickCloseLabels labels;
    // With no single selection, only "平仓" is enabled. The percentage buttons keep their texts and
    // stay disabled, because enabled starts all false.
    if (selected == nullptr) {
        labels.text[0] = L"平仓";
        labels.enabled[0] = true;
        labels.text[1] = L"平30%";
        labels.text[2] = L"平50%";
        labels.text[3] = L"平100%";
        return labels;
    }
    // The first button closes the contract's default close volume, and at least 1 lot.
    const int first = std::max(contract != nullptr ? contract->defaultCloseVolume : 0, 1);
    // With automatic cancelling, frozen lots can be freed, so the whole volume counts as closable.
    const int closable = autoCancel ? selected->volume : Available(*selected);
    // Closable 10 with a default of 1 gives 1, 3, 5 and 10 lots, all enabled. Closable 3 gives 1,
    // 0, 1 and 3, so 30% and 50% are disabled because neither exceeds 1, and 100% reads 平3手.
    const int lots[4] = {first, closable * 3 / 10, closable / 2, closable};
    const wchar_t* const percentages[4] = {L"", L"平30%", L"平50%", L"平100%"};
    int largest = 0;
    for (int k = 0; k < 4; ++k) {
        labels.enabled[k] = k == 0 || lots[k] > largest;
        if (labels.enabled[k]) {
            labels.text[k] = L"平" + IntegerText(lots[k]) + L"手";
        } else {
            labels.text[k] = percentages[k];
        }
        largest = std::max(largest, lots[k]);
    }
    return labels;
}

int QuickCloseLimit(const std::wstring& text) {
    // A label with fewer than two characters carries no limit.
    if (text.size() < 2) {
        return 0;
    }
    // The label is parsed after its first character. "平5手" gives 5, and "平仓" gives 0 because
    // wcstol finds no digits.
    return static_cast<int>(std::wcstol(text.c_str() + 1, nullptr, 10));
}

CloseTasks QuickCloseTasks(const AccountNode& account, const std::vector<int>& positions, int limit,
                           const KernelSettings& settings, const ContractLookup& lookup) {
    CloseTasks result;
    for (int index : positions) {
        // Indices that are no longer in the list are skipped.
        if (index < 0 || index >= account.positions.Size()) {
            continue;  // vanished since the click
        }
        const PositionRecord& position = account.positions[index];
        // Only long ('2') and short ('3') positions are closed.
        if (position.direction != '2' && position.direction != '3') {
            continue;
        }
        const std::string instrument = FieldText(position.instrument);
        const ContractRecord* contract = lookup ? lookup(instrument.c_str()) : nullptr;
        const char direction = ClosingDirection(position);
        const char offset = ClosingOffset(position);
        if (settings.autoCancel != 0) {
            // The volume is capped by a limit of 1 or more. For example, a position of 5 with
            // limit 3 closes 3.
            const int volume = limit >= 1 ? std::min(position.volume, limit) : position.volume;
            // need is how many lots must be freed. When enough lots are available, need is zero or
            // below and the loop below cancels nothing.
            const int need = volume - Available(position);
            int freed = 0;
            int cancels = 0;
            // The loop walks orders newest first and cancels working orders of the same
            // instrument, closing direction, offset and hedge until their untraded lots cover
            // need. For example, need 3 against a working order of 4 lots with 1 traded frees 3
            // with one cancel.
            for (int k = account.orders.Size() - 1; k >= 0 && freed < need; --k) {
                const OrderRecord& order = account.orders[k];
                if (!Working(order) || FieldText(order.instrument) != instrument ||
                    order.direction != direction || order.offset != offset ||
                    order.hedge != position.hedge) {
                    continue;
                }
                TaskRecord cancel;
                cancel.subAccount = account.id;
                std::snprintf(cancel.instrument, sizeof cancel.instrument, "%s",
                              instrument.c_str());
                cancel.direction = direction;
                cancel.offset = offset;
                cancel.hedge = position.hedge;
                cancel.type = kTaskCancel;
                cancel.orderNumber = order.orderNumber;
                cancel.volume = order.totalVolume;
                wchar_t name[128];
                std::swprintf(name, 128, L"快捷连续平仓，撤销委托 %i", order.orderNumber);
                CopyWide(cancel.name, name);
                result.tasks.push_back(cancel);
                freed += order.totalVolume - order.tradedVolume;
                ++cancels;
            }
            // The close task carries the volume negated and comes after its cancels in the list.
            TaskRecord close = CloseTask(account, position, -volume, settings, contract);
            // dependency holds the number of cancels queued just before it, capped at 255 to fit
            // in a uint8_t.
            close.dependency = static_cast<uint8_t>(std::min(cancels, 255));
            wchar_t name[128];
            std::swprintf(name, 128, L"对 %ls(%ls,%ls) 快捷平仓(%i手)",
                          AsciiWide(instrument).c_str(), SideLetter(position),
                          HedgeLetter(position.hedge), volume);
            CopyWide(close.name, name);
            result.tasks.push_back(close);
        } else {
            const int available = Available(position);
            // Without automatic cancelling, only the available lots are closed. A position with
            // none available adds no task but still adds its frozen lots.
            if (available > 0) {
                const int volume = limit >= 1 ? std::min(available, limit) : available;
                TaskRecord close = CloseTask(account, position, volume, settings, contract);
                wchar_t name[128];
                std::swprintf(name, 128, L"对 %ls(%ls,%ls) 快捷平仓(%i手)",
                              AsciiWide(instrument).c_str(), SideLetter(position),
                              HedgeLetter(position.hedge), volume);
                CopyWide(close.name, name);
                result.tasks.push_back(close);
            }
            // The frozen lots of every position handled here add up, so the caller can explain why
            // lots were not closed.
            result.frozen += position.frozen;
        }
    }
    return result;
}

CloseTasks SideCloseTasks(const AccountNode& account, CancelSide side,
                          const KernelSettings& settings, const ContractLookup& lookup) {
    CloseTasks result;
    for (int index = 0; index < account.positions.Size(); ++index) {
        const PositionRecord& position = account.positions[index];
        // CancelSide::Buy takes long positions ('2'), Sell takes short ones ('3'), and All takes
        // both. For example, with Buy, a short position fails both tests and is skipped.
        const bool taken = (side != CancelSide::Sell && position.direction == '2') ||
                           (side != CancelSide::Buy && position.direction == '3');
        if (!taken) {
            continue;
        }
        const std::string instrument = FieldText(position.instrument);
        const int available = Available(position);
        // Each taken position closes all of its available lots. Positions with none add only their
        // frozen count.
        if (available > 0) {
            TaskRecord close = CloseTask(account, position, available, settings,
                                         lookup ? lookup(instrument.c_str()) : nullptr);
            wchar_t name[128];
            std::swprintf(name, 128, L"对 %ls(%ls,%ls) 快捷平仓", AsciiWide(instrument).c_str(),
                          SideLetter(position), HedgeLetter(position.hedge));
            CopyWide(close.name, name);
            result.tasks.push_back(close);
        }
        result.frozen += position.frozen;
    }
    return result;
}
