#pragma once
// The quotes window's three favourites lists ("自选一".."自选三"): contract
// identifiers in the order the user arranged them. Every quotes window shows
// the same lists; the caller saves the file after each change.
#include <cstddef>
#include <string>
#include <vector>

constexpr int kFavouriteListCount = 3;
constexpr int kFavouriteListCapacity = 512;
// An identifier is stored as char[32]: at most 31 bytes and the zero.
constexpr std::size_t kFavouriteInstrumentSize = 32;

enum class FavouriteAdd {
    Added,
    AlreadyThere,
    Full,     // the list holds kFavouriteListCapacity contracts
    Refused,  // no such list, or an empty or over-long identifier
};

// The message shown when a list is full.
extern const wchar_t kFavouritesFullText[];

class FavouriteLists {
  public:
    // Appends the contract to list 0..2 unless it is already there or the
    // list is full.
    FavouriteAdd Add(int list, const char* instrument);
    // Removes the entry at row; false when there is none.
    bool Remove(int list, int row);
    // Moves the entry at from so that it ends up at row to; the others keep
    // their order. False when nothing moved (same row, or a row out of range).
    bool Move(int list, int from, int to);

    // The list's identifiers in order; an empty list for an unknown index.
    const std::vector<std::string>& List(int list) const;
    // Row of the contract in the list (letter case ignored, as the contract
    // table does), or -1.
    int Find(int list, const char* instrument) const;
    bool Contains(int list, const char* instrument) const { return Find(list, instrument) >= 0; }

  private:
    std::vector<std::string>* Writable(int list);

    std::vector<std::string> lists_[kFavouriteListCount];
};
