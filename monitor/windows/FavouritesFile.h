#pragma once
// The favourites file "Usrblock.ini" in the user's directory: sections
// "Block1".."Block3", keys "I1".."In" in list order, GBK text with CRLF lines.
#include <functional>
#include <string>
#include <string_view>

#include "windows/FavouriteLists.h"

constexpr const char* kFavouritesFileName = "Usrblock.ini";

// The message shown when the file could not be written.
extern const wchar_t kFavouritesSaveFailedText[];

// userDirectory ends with the path separator.
std::string FavouritesFilePath(const std::string& userDirectory);

// The contract table's spelling of an identifier, or null when the table does
// not know it.
using InstrumentSpelling = std::function<const char*(const char* instrument)>;

// The whole file for the three lists.
std::string FavouritesFileText(const FavouriteLists& lists);

// The lists held by a file's bytes. Each list is read from "I1" up to the
// first missing key; identifiers the table does not know are dropped, known
// ones take the table's spelling. Whatever the bytes (cut short, zero-filled,
// not an INI file at all), what is readable is kept and the rest ignored.
FavouriteLists ParseFavouritesFile(std::string_view bytes, const InstrumentSpelling& spelling);

// The lists of the file at path; empty lists when it is missing or unreadable.
FavouriteLists LoadFavouritesFile(const std::string& path, const InstrumentSpelling& spelling);

// Replaces the file with the three lists in one step: a failure (false) leaves
// the previous file as it was, and a crash never leaves half a file.
bool SaveFavouritesFile(const std::string& path, const FavouriteLists& lists);
