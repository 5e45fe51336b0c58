#include "PositionRequery.h"

#include "TradeBridgeApi.h"

void PositionRequery::Tick(int loaded, const RecordList<AccountNode*>& subAccounts,
                           const TradeBridgeApi& bridge) {
    if (loaded <= 0) {
        return;
    }
    if (++counter_ < 3) {
        return;
    }
    counter_ = 0;
    if (bridge.QuerySinglePosition == nullptr) {
        return;
    }
    for (const AccountNode* account : subAccounts) {
        for (const PositionRecord& position : account->positions) {
            if (position.needsRefresh != 0) {
                bridge.QuerySinglePosition(account->id, account->code, &position,
                                           position.direction, position.hedge, 1);
            }
        }
    }
}
