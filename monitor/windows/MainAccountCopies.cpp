/*
 * Maps actions on a main account's rows to the sub-account records they stand for. BelongsToMain
 * links a sub-account to a main account by comparing codes. CopiesOfMainOrder uses that link to
 * find, in each linked sub-account, the order with the same exchange order identifier and
 * instrument. PlanForceClose turns selected position indices into close orders, either on the
 * account itself or on the matching position of each linked sub-account. Results hold AccountNode
 * pointers plus indices into their lists.
 */
#include "windows/MainAccountCopies.h"

#include <string>

#include "model/FieldText.h"

namespace {

// An identifier of blanks alone names no order: matching on it would cancel
// unrelated orders.
bool NamesAnOrder(const std::string& orderSysId) {
    // find_first_not_of returns npos both for an empty identifier and for one made only of blanks.
    return orderSysId.find_first_not_of(' ') != std::string::npos;
}

int Available(const PositionRecord& position) {
    // Lots not already held by closing orders. For example, volume 5 with 2 frozen gives 3; a
    // result of 0 or less leaves nothing to close.
    return position.volume - position.frozen;
}

bool SamePosition(const PositionRecord& a, const PositionRecord& b) {
    return a.direction == b.direction && a.dateKind == b.dateKind && a.hedge == b.hedge &&
           FieldText(a.instrument) == FieldText(b.instrument);
}

// The sub-account's position matching the main account's, searched from the
// last; -1 when it holds none.
int MatchingPosition(const AccountNode& sub, const PositionRecord& wanted) {
    for (int index = sub.positions.Size() - 1; index >= 0; --index) {
        if (SamePosition(sub.positions[index], wanted)) {
            return index;
        }
    }
    return -1;
}

// Closes what is available of the position, or counts it as frozen.
void PlanClose(AccountNode& account, int index, ForceClosePlan& plan) {
    const PositionRecord& position = account.positions[index];
    const int available = Available(position);
    if (available <= 0) {
        ++plan.frozen;
        return;
    }
    const bool isLong = position.direction == '2';
    // Worked case: a long ('2') position with dateKind 2, volume 5 and 2 frozen becomes direction
    // '1', offset '3', volume 3. A short position with any other dateKind becomes direction '0',
    // offset '1'.
    plan.orders.push_back({&account, index, isLong ? '1' : '0', position.dateKind == 2 ? '3' : '1',
                           isLong ? L"跌停价" : L"涨停价", available, position.hedge});
}

}  // namespace

bool BelongsToMain(const AccountNode& sub, const AccountNode& main) {
    // Only a nonzero-id account can belong, and only to an account with id 0. Any other pairing is
    // rejected before the codes are compared.
    if (sub.id == 0 || main.id != 0) {
        return false;
    }
    const std::string code = FieldText(main.code);
    // An empty main code matches no sub-account, even one whose main code is also empty.
    return !code.empty() && FieldText(sub.mainCode) == code;
}

std::vector<OrderCopy> CopiesOfMainOrder(const RecordList<AccountNode*>& subAccounts,
                                         const AccountNode& main, const OrderRecord& order) {
    std::vector<OrderCopy> copies;
    const std::string orderSysId = FieldText(order.orderSysId);
    if (!NamesAnOrder(orderSysId)) {
        return copies;
    }
    const std::string instrument = FieldText(order.instrument);
    for (AccountNode* sub : subAccounts) {
        if (sub == nullptr || !BelongsToMain(*sub, main)) {
            continue;
        }
        for (int index = 0; index < sub->orders.Size(); ++index) {
            const OrderRecord& copy = sub->orders[index];
            if (FieldText(copy.orderSysId) == orderSysId &&
                FieldText(copy.instrument) == instrument) {
                copies.push_back({sub, index});
                // break keeps at most one copy per sub-account: the one with the lowest index.
                break;
            }
        }
    }
    return copies;
}

ForceClosePlan PlanForceClose(AccountNode& account, const std::vector<int>& positions,
                              const RecordList<AccountNode*>& subAccounts) {
    ForceClosePlan plan;
    for (int index : positions) {
        if (index < 0 || index >= account.positions.Size()) {
            continue;  // vanished since the click
        }
        const PositionRecord& position = account.positions[index];
        if (position.direction != '2' && position.direction != '3') {
            continue;  // no side to close
        }
        // A nonzero-id account closes its own position directly. The main-account path below fans
        // out to the sub-accounts.
        if (account.id != 0) {
            PlanClose(account, index, plan);
            continue;
        }
        // A main position with nothing available counts once as frozen, and no sub-account is
        // searched for it.
        if (Available(position) <= 0) {
            ++plan.frozen;
            continue;
        }
        for (AccountNode* sub : subAccounts) {
            if (sub == nullptr || !BelongsToMain(*sub, account)) {
                continue;
            }
            // A closed record the kernel still keeps holds nothing, frozen or not.
            const int match = MatchingPosition(*sub, position);
            // PlanClose counts a matched sub-account position that has lots but none available as
            // frozen. This happens once per sub-account, so frozen can exceed the number of
            // selected indices.
            if (match >= 0 && sub->positions[match].volume > 0) {
                PlanClose(*sub, match, plan);
            }
        }
    }
    return plan;
}
