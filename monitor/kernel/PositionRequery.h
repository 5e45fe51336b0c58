#pragma once
// The clock timer's position re-query: every third tick while the initial
// load has finished, each sub-account position marked as changed by a trade
// is asked for again, once until its answer (a single-position event) comes.
#include "model/AccountNode.h"
#include "model/RecordList.h"

struct TradeBridgeApi;

class PositionRequery {
  public:
    // One clock tick. Counts only while loaded > 0.
    void Tick(int loaded, const RecordList<AccountNode*>& subAccounts,
              const TradeBridgeApi& bridge);
    int Counter() const { return counter_; }
    void Restart() { counter_ = 0; }

  private:
    int counter_ = 0;
};
