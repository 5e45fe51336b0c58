/*
 * Walks a log held in memory. It checks the header first, then decodes records one after another
 * from the end of the header. Where a record fails to decode, it searches forward for the next
 * 0xFF byte that begins a decodable record. The bytes in between become a damaged range. When no
 * such record follows, everything from the failure to the end is the torn tail.
 */
#include "LogScan.h"

#include <cstring>

namespace tallylog {

LogScan ScanLog(const unsigned char* data, std::size_t size) {
    LogScan scan;
    // Only the bytes present are compared. An empty file, where memcmp compares 0 bytes, counts as
    // a log.
    if (size < kHeaderSize) {
        // A header cut by a crash during the first write still marks a log.
        scan.isLog = std::memcmp(data, FileHeader(), size) == 0;
        return scan;
    }
    if (std::memcmp(data, FileHeader(), kHeaderSize) != 0) {
        return scan;
    }
    scan.isLog = true;

    std::size_t at = kHeaderSize;
    while (at < size) {
        Record record;
        std::size_t length = DecodeRecord(data + at, size - at, &record);
        if (length > 0) {
            scan.records.push_back(std::move(record));
            at += length;
            continue;
        }
        // Look for the next intact record after the damage.
        std::size_t next = at + 1;
        for (; next < size; ++next) {
            // Only positions holding 0xFF are tried as record starts, so the search skips ahead
            // instead of decoding at every offset.
            const void* marker = std::memchr(data + next, 0xFF, size - next);
            if (marker == nullptr) {
                next = size;
                break;
            }
            next = static_cast<const unsigned char*>(marker) - data;
            if (DecodeRecord(data + next, size - next, &record) > 0) {
                break;
            }
        }
        // No later intact record, so the rest is a torn tail rather than damage. Example: at = 100
        // and size = 130 give tornTail {100, 30}.
        if (next >= size) {
            scan.tornTail = {at, size - at};
            break;
        }
        // Resumes at the recovered record, which the next loop pass decodes again.
        scan.damaged.push_back({at, next - at});
        at = next;
    }
    return scan;
}

}  // namespace tallylog
