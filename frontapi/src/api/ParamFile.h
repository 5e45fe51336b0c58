// Reading of INI-style settings files with the lookup rules of the Windows
// private-profile functions, and the rate lists of the parameter file.
#pragma once

#include <cstddef>
#include <string_view>

namespace frontapi {

// Looks up `key` in `section` of the INI text: names compare without regard to
// case, blanks around names and values are dropped, a value enclosed in
// matching quotes loses them, the first match wins. The value (or, when the
// section or key is missing, `defaultValue` without trailing blanks) is copied
// into `out`, cut to outSize - 1 bytes and NUL-terminated. Returns the number
// of bytes copied without the NUL.
size_t LookupProfileString(std::string_view text, const char* section, const char* key,
                           const char* defaultValue, char* out, size_t outSize);

// The same for a file; a missing or unreadable file gives the default.
size_t ReadProfileString(const char* section, const char* key, const char* defaultValue, char* out,
                         size_t outSize, const char* path);

constexpr size_t kRateListSize = 512;    // value of one instrument, NUL included
constexpr size_t kRateFieldLength = 15;  // characters of one number

// Reads the rate list of one instrument of one account: section "c<flag><investor>",
// key = instrument. Empty when the file, section or key is missing.
size_t ReadRateList(const char* path, char accountFlag, const char* investorID,
                    const char* instrumentID, char out[kRateListSize]);

// Field `index` (1-based) of a '|'-separated list of numbers, each cut to 15
// characters; 0 when the field is missing, empty or not a number.
double RateField(const char* list, int index);

}  // namespace frontapi
