#include "ContractCache.h"

#include <windows.h>

#include <cstring>
#include <new>

std::string ContractCachePath(const std::string& userDirectory, char kind, const char* key) {
    const std::size_t keyLength = strnlen(key, sizeof(AccountHeader{}.key));
    return userDirectory + "Contract" + kind + std::string(key, keyLength) + ".dat";
}

bool ContractCacheWriter::Begin(const std::string& path, int32_t tradeDate) {
    Close();
    path_ = path;
    file_ = std::fopen(path.c_str(), "wb");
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

ContractCacheRead ReadContractCache(const std::string& path, int count, int32_t tradeDate,
                                    std::unique_ptr<ContractRecord[]>* table) {
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (count < 1 || !GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &attributes)) {
        return ContractCacheRead::Unreadable;
    }
    const unsigned long long size =
        (static_cast<unsigned long long>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    const unsigned long long expected =
        sizeof(int32_t) + sizeof(ContractRecord) * static_cast<unsigned long long>(count);
    if (size != expected) {
        DeleteFileA(path.c_str());
        return ContractCacheRead::Unreadable;
    }
    std::unique_ptr<ContractRecord[]> records(new (std::nothrow)
                                                  ContractRecord[static_cast<std::size_t>(count)]);
    if (records == nullptr) {
        return ContractCacheRead::NoMemory;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return ContractCacheRead::Unreadable;
    }
    int32_t date = 0;
    const bool dated = std::fread(&date, sizeof date, 1, file) == 1 && date == tradeDate;
    const std::size_t read = dated ? std::fread(records.get(), sizeof(ContractRecord),
                                                static_cast<std::size_t>(count), file)
                                   : 0;
    std::fclose(file);
    if (read != static_cast<std::size_t>(count)) {
        return ContractCacheRead::Unreadable;
    }
    *table = std::move(records);
    return ContractCacheRead::Read;
}
