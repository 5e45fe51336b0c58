#include "Gbk.h"

#include <iconv.h>

#include <cerrno>

#include "Fields.h"

namespace tradesim {

namespace {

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
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t n = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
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
    return Utf8ToGbk(utf8, &out) ? out : std::string();
}

std::string Utf8(const std::string& gbk) {
    std::string out;
    return GbkToUtf8(gbk, &out) ? out : std::string();
}

size_t GbkPrefixLength(const std::string& gbk, size_t maxBytes) {
    size_t length = 0;
    while (length < gbk.size()) {
        const auto lead = static_cast<unsigned char>(gbk[length]);
        const bool pair = frontwire::IsGbkLead(lead) && length + 1 < gbk.size() &&
                          frontwire::IsGbkTrail(static_cast<unsigned char>(gbk[length + 1]));
        const size_t unit = pair ? 2 : 1;
        if (length + unit > maxBytes) {
            break;
        }
        length += unit;
    }
    return length;
}

}  // namespace tradesim
