#pragma once
// Pieces shared by the answer and notification decoders: the answer header
// (fields 1 to 5 and the failure fields 6 and 7), the service's code
// conversions, the order status table and the members derived from others.
#include <cstddef>
#include <cstring>

#include "Fields.h"
#include "GbkText.h"
#include "ThostFtdcUserApiStruct.h"

namespace frontapi {

// Fields 1 to 3 of an answer record.
struct AnswerHeader {
    char letter = '\0';      // A or a: last answer; P or p: more follow
    char accountFlag = '0';  // '1' for the lower-case letters
    bool isLast = false;
    int code = 0;       // function code of the request
    int requestID = 0;  // the caller's nRequestID
};

// Reads fields 1 to 3; the reader is left at field 4 (the account).
AnswerHeader ReadAnswerHeader(frontwire::FieldReader& fields);
// Reads field 5: true when the answer reports success ("Y").
bool ReadAnswerStatus(frontwire::FieldReader& fields);
// Reads ErrorID and ErrorMsg (fields 6 and 7 of a failure).
CThostFtdcRspInfoField ReadRspInfo(frontwire::FieldReader& fields);

// Reads one field into a text member, trimmed or as it is, bounded by the member.
template <size_t N>
size_t ReadText(frontwire::FieldReader& fields, char (&member)[N]) {
    return fields.Text(member, N);
}
template <size_t N>
size_t ReadRaw(frontwire::FieldReader& fields, char (&member)[N]) {
    return fields.Raw(member, N);
}

// Copies a NUL-terminated text into a member, cut to fit and NUL-terminated.
// A GBK double-byte character that does not fit whole is left out.
template <size_t N>
void CopyText(char (&to)[N], const char* from) {
    gbk::CopyText(to, N, from);
}

// Service codes to CTP codes.
char DirectionFromService(char code);      // '0' buy, anything else sell
char OffsetFromService(char code);         // '2' close today, '1' close, else open
char HedgeFromService(char code);          // '2', '3' as they are, else speculation
char PriceTypeFromService(char code);      // '1' any price, else limit price
char PosiDirectionFromService(char code);  // '0' long, else short

// The service's order status in CTP terms.
struct OrderStatusCodes {
    char orderStatus;
    char submitStatus;
};
// A status 'e' is a cancelled, accepted order in a query answer, and a
// rejected insertion in a pushed order.
enum class OrderStatusSource { kQuery, kNotification };
OrderStatusCodes OrderStatusFromService(char code, OrderStatusSource source);

// OrderLocalID: the broker's order sequence right-aligned in twelve characters.
void FormatOrderLocalID(TThostFtdcOrderLocalIDType& out, int brokerOrderSeq);
// ClientID: the absolute value of the investor id read as an integer, in decimal.
void ClientIDFromInvestor(TThostFtdcClientIDType& out, const char* investorID);
// VolumeTotal = VolumeTotalOriginal - VolumeTraded, held to the int range: the
// two come from the server as any integers.
int VolumeLeft(int original, int traded);

}  // namespace frontapi
