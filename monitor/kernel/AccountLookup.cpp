#include "kernel/AccountLookup.h"

AccountNode* AccountLookup::Find(const RecordList<AccountNode*>& list, int id) {
    if (list.Size() != indexedSize_ || list.begin() != indexedData_) {
        Rebuild(list);
    }
    const auto found = positions_.find(id);
    if (found != positions_.end() && found->second < list.Size() && list[found->second]->id == id) {
        return list[found->second];
    }
    for (int i = 0; i < list.Size(); ++i) {
        if (list[i]->id == id) {
            indexedSize_ = -1;  // the list changed in place: index it again next time
            return list[i];
        }
    }
    return nullptr;
}

void AccountLookup::Rebuild(const RecordList<AccountNode*>& list) {
    positions_.clear();
    positions_.reserve(static_cast<std::size_t>(list.Size()));
    for (int i = 0; i < list.Size(); ++i) {
        positions_.emplace(list[i]->id, i);  // the first of equal numbers wins, as in a walk
    }
    indexedData_ = list.begin();
    indexedSize_ = list.Size();
}
