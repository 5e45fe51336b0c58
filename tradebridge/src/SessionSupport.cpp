/*
 * Small helpers for the library's answers: whether an answer reports an error, the text to show
 * for that error, and a hedge code narrowed to '1', '2' or '3'.
 */
#include "SessionSupport.h"

#include <cstdio>

#include "Text.h"

namespace tradebridge {

std::string ErrorText(const CThostFtdcRspInfoField* info, const char* fallback) {
    if (info == nullptr) {
        return fallback;
    }
    const std::string_view message = Trim(FieldText(info->ErrorMsg));
    if (!message.empty()) {
        return std::string(message);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s (%d)", fallback, info->ErrorID);
    return text;
}

bool Failed(const CThostFtdcRspInfoField* info) {
    // A null info counts as no failure.
    return info != nullptr && info->ErrorID != 0;
}

char HedgeCode(char hedge) {
    return hedge == '2' || hedge == '3' ? hedge : '1';
}

}  // namespace tradebridge
