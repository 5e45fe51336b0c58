#pragma once
// The venue's pushes as tests look at them: their shape, and their records
// read by the client's own decoders.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RecordingSpi.h"
#include "proto/Answers.h"
#include "venue/Venue.h"

namespace venuetest {

// The pushes as "letter:audience:account" texts.
inline std::vector<std::string> Shape(const std::vector<tradesim::venue::Push>& pushes) {
    static const char* kAudience[] = {"acct", "main", "all", "session"};
    std::vector<std::string> out;
    for (const tradesim::venue::Push& push : pushes) {
        out.push_back(std::string(1, push.record[0]) + ":" + kAudience[push.audience] + ":" +
                      push.account);
    }
    return out;
}

inline void Decode(const std::vector<tradesim::venue::Push>& pushes,
                   testsupport::RecordingSpi* spi) {
    for (const tradesim::venue::Push& push : pushes) {
        std::unique_ptr<char[]> record(new char[push.record.size() + 1]);
        std::memcpy(record.get(), push.record.c_str(), push.record.size() + 1);
        frontapi::DecodeNotification(record.get(), spi);
    }
}

}  // namespace venuetest
