/*
 * Implements the decoding helpers shared by the answer decoders: reading the record header, the Y
 * status and the failure info, converting the service's one-character codes into CTP constants,
 * and building the members derived from other fields. The readers consume fields from a
 * FieldReader strictly in order, so callers must use them in the record's field sequence (header,
 * account, status, then error info on failure). The formatting helpers write fixed-size CTP text
 * members by hand, without printf.
 */
#include "proto/AnswerFields.h"

#include <charconv>
#include <climits>

namespace frontapi {

using frontwire::FieldReader;

AnswerHeader ReadAnswerHeader(FieldReader& fields) {
    AnswerHeader header;
    char letter[16];
    fields.Text(letter, sizeof letter);
    // An empty first field leaves letter[0] as NUL, which gives accountFlag '0' and isLast false.
    // For example 'p' gives flag '1' and more to come, while 'a' gives flag '1' and last.
    header.letter = letter[0];
    header.accountFlag = header.letter == 'a' || header.letter == 'p' ? '1' : '0';
    header.isLast = header.letter == 'A' || header.letter == 'a';
    header.code = fields.Int();
    header.requestID = fields.Int();
    return header;
}

bool ReadAnswerStatus(FieldReader& fields) {
    char status[frontwire::kFieldBufferSize];
    fields.Text(status, sizeof status);
    // Only the exact text "Y" is success; an empty field or any other text counts as failure.
    return std::strcmp(status, "Y") == 0;
}

CThostFtdcRspInfoField ReadRspInfo(FieldReader& fields) {
    CThostFtdcRspInfoField info{};
    info.ErrorID = fields.Int();
    ReadText(fields, info.ErrorMsg);
    return info;
}

char DirectionFromService(char code) {
    return code == '0' ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
}

char OffsetFromService(char code) {
    if (code == '2') {
        return THOST_FTDC_OF_CloseToday;
    }
    return code == '1' ? THOST_FTDC_OF_Close : THOST_FTDC_OF_Open;
}

char HedgeFromService(char code) {
    return code == '2' || code == '3' ? code : THOST_FTDC_HF_Speculation;
}

char PriceTypeFromService(char code) {
    return code == '1' ? THOST_FTDC_OPT_AnyPrice : THOST_FTDC_OPT_LimitPrice;
}

char PosiDirectionFromService(char code) {
    return code == '0' ? THOST_FTDC_PD_Long : THOST_FTDC_PD_Short;
}

// Codes 4 and 5 both mean cancelled. Any code not listed maps to Unknown with InsertSubmitted.
OrderStatusCodes OrderStatusFromService(char code, OrderStatusSource source) {
    switch (code) {
        case '1':
            return {THOST_FTDC_OST_NoTradeQueueing, THOST_FTDC_OSS_Accepted};
        case '2':
            return {THOST_FTDC_OST_PartTradedQueueing, THOST_FTDC_OSS_Accepted};
        case '3':
            return {THOST_FTDC_OST_AllTraded, THOST_FTDC_OSS_Accepted};
        case '4':
        case '5':
            return {THOST_FTDC_OST_Canceled, THOST_FTDC_OSS_Accepted};
        case 'e':
            return {THOST_FTDC_OST_Canceled, source == OrderStatusSource::kNotification
                                                 ? THOST_FTDC_OSS_InsertRejected
                                                 : THOST_FTDC_OSS_Accepted};
        default:
            return {THOST_FTDC_OST_Unknown, THOST_FTDC_OSS_InsertSubmitted};
    }
}

// Both run for every order and trade record: formatted by hand, as printf
// costs more than the rest of the record's decoding.
void FormatOrderLocalID(TThostFtdcOrderLocalIDType& out, int brokerOrderSeq) {
    // "%12i": right-aligned in twelve characters (an int needs at most eleven).
    char digits[12];
    // An int needs at most eleven characters ("-2147483648"), so the twelve-byte buffer always
    // holds the result.
    const auto result = std::to_chars(digits, digits + sizeof digits, brokerOrderSeq);
    const size_t length = static_cast<size_t>(result.ptr - digits);
    const size_t width = sizeof out - 1;
    // Pads on the left, e.g. with a width of twelve, 42 gives ten spaces and then "42".
    std::memset(out, ' ', width - length);
    std::memcpy(out + (width - length), digits, length);
    out[width] = '\0';
}

void ClientIDFromInvestor(TThostFtdcClientIDType& out, const char* investorID) {
    const long long value = frontwire::ParseLong(investorID);
    // The negation is done in unsigned arithmetic, so even LLONG_MIN yields its magnitude without
    // overflow; for example "-123" becomes 123.
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    char text[24];
    // The bound leaves one byte for the NUL, and the largest unsigned long long needs only 20 of
    // the 23 bytes.
    const auto result = std::to_chars(text, text + sizeof text - 1, magnitude);
    *result.ptr = '\0';
    CopyText(out, text);
}

int VolumeLeft(int original, int traded) {
    const long long left = static_cast<long long>(original) - traded;
    // The difference is taken in long long, then clamped, e.g. 10 and 3 give 7, while INT_MIN and
    // 1 give INT_MIN and not a wrapped value.
    return left > INT_MAX ? INT_MAX : left < INT_MIN ? INT_MIN : static_cast<int>(left);
}

}  // namespace frontapi
