/*
 * Converts one GBK character of one or two bytes to UTF-8 and appends it to out, using an iconv
 * converter opened once per thread; it fails if the converter can't be opened or the bytes aren't
 * one whole valid character.
 */
#include <iconv.h>

#include "Gbk.h"

namespace tallylog {

bool GbkCharToUtf8(const char* bytes, std::size_t length, std::string* out) {
    static thread_local iconv_t converter = iconv_open("UTF-8", "GBK");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char input[2] = {bytes[0], length > 1 ? bytes[1] : '\0'};
    char output[8];
    char* in = input;
    char* to = output;
    std::size_t inLeft = length;
    std::size_t outLeft = sizeof output;
    if (iconv(converter, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0) {
        return false;
    }
    out->append(output, to);
    return true;
}

}  // namespace tallylog
