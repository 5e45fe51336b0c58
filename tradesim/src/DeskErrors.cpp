/*
 * Turns a desk error into the GBK text the wire carries, and fails an answer with that error's id
 * and GBK text.
 */
#include "DeskErrors.h"

#include "Gbk.h"

namespace tradesim {

std::string ErrorText(const DeskError& error) {
    return Gbk(error.text);
}

void Fail(AnswerSet& answer, const DeskError& error, const FieldList& rest) {
    answer.Fail(error.id, ErrorText(error), rest);
}

}  // namespace tradesim
