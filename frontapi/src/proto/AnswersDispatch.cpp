// Hands each answer record to the decoder of its function code.
#include <cstddef>

#include "Fields.h"
#include "proto/Answers.h"
#include "proto/DecoderTable.h"

namespace frontapi {
namespace {

constexpr int kLoginCode = 6011;

AnswerDecoder FindDecoder(const DecoderEntry* table, size_t count, int code) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].code == code) {
            return table[i].decode;
        }
    }
    return nullptr;
}

}  // namespace

int DecodeAnswer(const char* record, AnswerContext& context) {
    if (record == nullptr) {
        return 1;
    }
    frontwire::FieldReader fields(record);
    char letter[16];  // the answer letter; longer first fields are cut
    fields.Text(letter, sizeof letter);
    const char flag = letter[0] == 'a' || letter[0] == 'p' ? '1' : '0';
    const int code = fields.Int();

    AnswerDecoder decode = FindDecoder(kAdminDecoders, kAdminDecoderCount, code);
    if (decode == nullptr) {
        decode = FindDecoder(kTradingDecoders, kTradingDecoderCount, code);
    }
    if (decode == nullptr) {
        return 1;  // no decoder for this code: ignored
    }
    const int result = decode(record, flag, context);
    // Only a login refusal may ask the socket thread for the next front.
    return code == kLoginCode ? result : 1;
}

}  // namespace frontapi
