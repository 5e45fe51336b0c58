/*
 * Keeps three ordered lists of contract identifiers and enforces their limits. Add checks the list
 * index, the identifier's length, duplicates (letter case ignored, through Find) and then
 * capacity, in that order. Remove and Move reach a list only through Writable and ValidRow, so a
 * bad list or row changes nothing. List and Find fall back to one shared empty list for an unknown
 * index.
 */
#include "windows/FavouriteLists.h"

#include <utility>

#include "model/ContractIndex.h"

const wchar_t kFavouritesFullText[] = L"自选列表已满（最多 512 个合约）。  ";

namespace {

// Bytes before the zero, looking at no more than limit bytes.
std::size_t BoundedLength(const char* text, std::size_t limit) {
    std::size_t length = 0;
    while (length < limit && text[length] != '\0') {
        ++length;
    }
    return length;
}

bool ValidRow(const std::vector<std::string>& entries, int row) {
    return row >= 0 && static_cast<std::size_t>(row) < entries.size();
}

}  // namespace

std::vector<std::string>* FavouriteLists::Writable(int list) {
    return list >= 0 && list < kFavouriteListCount ? &lists_[list] : nullptr;
}

const std::vector<std::string>& FavouriteLists::List(int list) const {
    // A function-local static lives for the whole program, so the reference returned for a bad
    // index stays valid.
    static const std::vector<std::string> kNone;
    return list >= 0 && list < kFavouriteListCount ? lists_[list] : kNone;
}

int FavouriteLists::Find(int list, const char* instrument) const {
    if (instrument == nullptr) {
        return -1;
    }
    const std::vector<std::string>& entries = List(list);
    for (std::size_t row = 0; row < entries.size(); ++row) {
        if (CompareInstrumentNoCase(entries[row].c_str(), instrument, kFavouriteInstrumentSize) ==
            0) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

FavouriteAdd FavouriteLists::Add(int list, const char* instrument) {
    std::vector<std::string>* entries = Writable(list);
    if (entries == nullptr || instrument == nullptr) {
        return FavouriteAdd::Refused;
    }
    const std::size_t length = BoundedLength(instrument, kFavouriteInstrumentSize);
    // A 31-byte identifier passes; when no zero is met in 32 bytes, length is 32 and the
    // identifier is refused, since it would not fit char[32].
    if (length == 0 || length >= kFavouriteInstrumentSize) {
        return FavouriteAdd::Refused;
    }
    // The duplicate test comes before the capacity test, so adding a contract already in a full
    // list reports AlreadyThere, not Full.
    if (Contains(list, instrument)) {
        return FavouriteAdd::AlreadyThere;
    }
    if (entries->size() >= static_cast<std::size_t>(kFavouriteListCapacity)) {
        return FavouriteAdd::Full;
    }
    // Copies exactly length bytes, the length already checked above.
    entries->emplace_back(instrument, length);
    return FavouriteAdd::Added;
}

bool FavouriteLists::Remove(int list, int row) {
    std::vector<std::string>* entries = Writable(list);
    if (entries == nullptr || !ValidRow(*entries, row)) {
        return false;
    }
    entries->erase(entries->begin() + row);
    return true;
}

bool FavouriteLists::Move(int list, int from, int to) {
    std::vector<std::string>* entries = Writable(list);
    if (entries == nullptr || !ValidRow(*entries, from) || !ValidRow(*entries, to) || from == to) {
        return false;
    }
    // Take out, then insert at to in the shortened list: for A B C D, Move(0, 2) gives B C D, then
    // B C A D, so A ends at row 2.
    std::string moved = std::move((*entries)[from]);
    entries->erase(entries->begin() + from);
    entries->insert(entries->begin() + to, std::move(moved));
    return true;
}
