#pragma once
// A request record as the client sends it:
//   R|mac|requestId|code|version|flag|field 7|field 8|...|
#include <string>
#include <vector>

namespace tradesim {

struct Request {
    std::string mac;
    int requestId = 0;
    int code = 0;
    std::string version;
    char flag = '0';  // '1' main account or the administrator's own session, '0' sub-account
    std::vector<std::string> fields;  // every field of the record, field 1 ("R") first

    // Field n counted from 1 as on the wire; empty when the record is shorter.
    const std::string& Text(size_t n) const;
    int Int(size_t n) const;
    double Double(size_t n) const;
    // The first character, '\0' for an empty field.
    char Char(size_t n) const;
};

// False when the record is no request (first field not "R", or no function code).
bool ParseRequest(const char* record, Request* request);

}  // namespace tradesim
