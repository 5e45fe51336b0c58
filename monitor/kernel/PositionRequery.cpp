#include "kernel/PositionRequery.h"

#include <cstring>

#include "TradeBridgeApi.h"

namespace {

// needsRefresh: 1 a trade changed the position, 2 asked since.
constexpr char kPositionChanged = 1;
constexpr char kPositionAsked = 2;

// The question is about the whole position: its today's and earlier records.
void MarkPositionAsked(RecordList<PositionRecord>& positions, const PositionRecord& asked) {
    const PositionRecord key = asked;
    for (PositionRecord& position : positions) {
        if (position.direction == key.direction && position.hedge == key.hedge &&
            std::strncmp(position.instrument, key.instrument, sizeof key.instrument) == 0) {
            position.needsRefresh = kPositionAsked;
        }
    }
}

}  // namespace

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
    // A position asked and not answered yet is not asked again; a trade
    // after the question marks it again.
    for (AccountNode* account : subAccounts) {
        for (PositionRecord& position : account->positions) {
            if (position.needsRefresh != kPositionChanged) {
                continue;
            }
            if (bridge.QuerySinglePosition(account->id, account->code, &position,
                                           position.direction, position.hedge, 1) == 0) {
                MarkPositionAsked(account->positions, position);
            }
        }
    }
}
