#pragma once
// Finds a sub-account by its number without walking the whole desk: every
// record of an answer or a return names its account, and each node is a
// separate allocation, so a walk over a thousand nodes costs a thousand cache
// misses. The index follows the list by itself: it is rebuilt when the list
// has grown or moved, each hit is checked against the node, and a miss falls
// back to the walk, so a list changed behind its back never gives a wrong node.
#include <unordered_map>

#include "model/AccountNode.h"
#include "model/RecordList.h"

class AccountLookup {
  public:
    AccountNode* Find(const RecordList<AccountNode*>& list, int id);

  private:
    void Rebuild(const RecordList<AccountNode*>& list);

    std::unordered_map<int, int> positions_;  // account number -> position in the list
    const AccountNode* const* indexedData_ = nullptr;
    int indexedSize_ = -1;
};
