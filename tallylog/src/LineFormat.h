#pragma once
// One line of text per record, as tallyview prints it:
//   yyyy-mm-dd hh:mm:ss.mmm <TAB> code <TAB> text [<TAB> text]
// in the writer's local time. Control characters and backslashes in texts are
// escaped (\t, \n, \r, \\, \xNN) so a record never spans lines; GBK double-byte
// characters are kept whole (their trail byte may be a backslash).
#include <string>

#include "RecordFormat.h"

namespace tallylog {

enum class TextOutput { kGbk, kUtf8 };

std::string FormatRecordLine(const Record& record, TextOutput output);
std::string EscapeText(const std::string& text, TextOutput output);

}  // namespace tallylog
