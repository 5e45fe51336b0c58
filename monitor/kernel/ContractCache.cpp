/*
 * Writes an account's contract cache record by record and reads it back. Begin opens the file and
 * writes the date, and Append adds each record unbuffered. Then Finish reads the table back
 * through the same handle and closes it, or Close or Discard ends the file. ReadContractCache
 * reads an existing file the same way. Both read paths check the length before reading the whole
 * file and pass the bytes to DecodeContractCache. A file of the wrong length is deleted only after
 * it is closed.
 */
#include "kernel/ContractCache.h"

#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

std::string ContractCachePath(const std::string& userDirectory, char kind, const char* key) {
    // strnlen stops at the size of the key field, so a key that fills its array without a NUL
    // still gives a bounded name.
    const std::size_t keyLength = strnlen(key, sizeof(AccountHeader{}.key));
    return userDirectory + "Contract" + kind + std::string(key, keyLength) + ".dat";
}

bool ContractCacheWriter::Begin(const std::string& path, int32_t tradeDate) {
    // Closing first lets one writer go on to another file; path_ stays set for Discard and for the
    // wrong-length delete in Finish.
    Close();
    path_ = path;
    file_ = std::fopen(path.c_str(), "w+b");
    if (file_ == nullptr) {
        return false;
    }
    // Each record goes to the file as it comes, so what the load reads back is
    // what is on disk.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return std::fwrite(&tradeDate, sizeof tradeDate, 1, file_) == 1;
}

bool ContractCacheWriter::Append(const ContractRecord& contract) {
    return file_ != nullptr && std::fwrite(&contract, sizeof contract, 1, file_) == 1;
}

bool ContractCacheWriter::Close() {
    if (file_ == nullptr) {
        return true;
    }
    // ferror also catches an earlier Append whose write failed, so Close reports any lost record.
    const bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return written && closed;
}

void ContractCacheWriter::Discard() {
    Close();
    if (!path_.empty()) {
        DeleteFileA(path_.c_str());
    }
}

namespace {

// The table from an open cache file; *wrongLength when the file is not exactly
// the date and count records long (the caller deletes it once closed).
ContractCacheRead ReadOpenCache(std::FILE* file, int count, int32_t tradeDate,
                                std::unique_ptr<ContractRecord[]>* table, bool* wrongLength) {
    *wrongLength = false;
    if (count < 1) {
        return ContractCacheRead::Unreadable;
    }
    // The length is judged before anything is read, whatever the file holds.
    const long long size = _filelengthi64(_fileno(file));
    const uint64_t expected = ContractCacheSize(count);
    // A failed length query (size < 0) is not a wrong length, so that file is not deleted.
    if (size < 0 || static_cast<uint64_t>(size) != expected) {
        *wrongLength = size >= 0;
        return ContractCacheRead::Unreadable;
    }
    const std::size_t length = static_cast<std::size_t>(expected);
    // Where size_t is narrower than 64 bits, a length that does not fit cannot be held in memory
    // at all.
    if (length != expected) {
        return ContractCacheRead::NoMemory;
    }
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[length]);
    if (bytes == nullptr) {
        return ContractCacheRead::NoMemory;
    }
    // The writer's handle sits at the end after its writes, so the read starts from a seek to
    // offset 0.
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(bytes.get(), 1, length, file) != length) {
        return ContractCacheRead::Unreadable;
    }
    return DecodeContractCache(std::string_view(bytes.get(), length), count, tradeDate, table,
                               wrongLength);
}

}  // namespace

ContractCacheRead ContractCacheWriter::Finish(int count, int32_t tradeDate,
                                              std::unique_ptr<ContractRecord[]>* table) {
    if (file_ == nullptr) {
        return ContractCacheRead::Unreadable;
    }
    const bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    bool wrongLength = false;
    // After a failed flush the file is not read back, so no table is built from a file that may be
    // short.
    ContractCacheRead read = written ? ReadOpenCache(file_, count, tradeDate, table, &wrongLength)
                                     : ContractCacheRead::Unreadable;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    // The delete follows fclose, once the file is no longer held open here.
    if (wrongLength) {
        DeleteFileA(path_.c_str());
    }
    // A failed close cancels even a good read: the table is dropped so the caller reloads.
    if (!closed && read == ContractCacheRead::Read) {
        table->reset();
        read = ContractCacheRead::Unreadable;
    }
    return read;
}

ContractCacheRead ReadContractCache(const std::string& path, int count, int32_t tradeDate,
                                    std::unique_ptr<ContractRecord[]>* table) {
    if (count < 1) {
        return ContractCacheRead::Unreadable;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return ContractCacheRead::Unreadable;
    }
    bool wrongLength = false;
    const ContractCacheRead read = ReadOpenCache(file, count, tradeDate, table, &wrongLength);
    std::fclose(file);
    if (wrongLength) {
        DeleteFileA(path.c_str());
    }
    return read;
}
