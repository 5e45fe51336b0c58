/*
 * Converts text between UTF-8 and GBK with iconv. Each conversion opens its own descriptor,
 * converts the whole input in 512-byte output chunks, and closes the descriptor. Gbk and Utf8 turn
 * a failed conversion into an empty string.
 */
#include "Gbk.h"

#include <iconv.h>

#include <cerrno>

namespace tradesim {

namespace {

// On failure *out is left untouched, and false is returned when iconv cannot open the converter or
// the input does not convert.
bool Convert(const char* to, const char* from, const std::string& in, std::string* out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    std::string result;
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[512];
    bool ok = true;
    // E2BIG means only that the buffer filled, so the loop takes the chunk and continues. An empty
    // input skips the loop and gives an empty output.
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t n = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // The chunk is appended before the error check. On failure, though, result is dropped.
        result.append(buffer, sizeof buffer - dstLeft);
        if (n == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;  // invalid or incomplete input, or no such character
            break;
        }
    }
    iconv_close(cd);
    if (ok) {
        *out = std::move(result);
    }
    return ok;
}

}  // namespace

bool Utf8ToGbk(const std::string& utf8, std::string* gbk) {
    return Convert("GBK", "UTF-8", utf8, gbk);
}

bool GbkToUtf8(const std::string& gbk, std::string* utf8) {
    return Convert("UTF-8", "GBK", gbk, utf8);
}

std::string Gbk(const std::string& utf8) {
    std::string out;
    // An empty result can mean either a failed conversion or an empty input.
    return Utf8ToGbk(utf8, &out) ? out : std::string();
}

std::string Utf8(const std::string& gbk) {
    std::string out;
    return GbkToUtf8(gbk, &out) ? out : std::string();
}

}  // namespace tradesim
