#pragma once
// Reads a whole trade log: every intact record, and where bytes were damaged.
// A record cut short at the end of the file (a write that never finished) is a
// torn tail; damaged bytes elsewhere are skipped up to the next intact record.
#include <cstddef>
#include <vector>

#include "RecordFormat.h"

namespace tallylog {

struct DamagedRange {
    std::size_t offset = 0;
    std::size_t length = 0;
};

struct LogScan {
    bool isLog = false;  // the file header is present (or the file is a cut header)
    std::vector<Record> records;
    std::vector<DamagedRange> damaged;  // damaged runs before the last intact record
    DamagedRange tornTail;              // length 0 when the file ends cleanly
};

LogScan ScanLog(const unsigned char* data, std::size_t size);

}  // namespace tallylog
