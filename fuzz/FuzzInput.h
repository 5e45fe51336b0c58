#pragma once
// Reads a fuzz input front to back: small numbers and byte runs, so that seed
// files can be written by hand. Past the end everything reads as zero/empty.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace fuzzsupport {

class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Left() const { return size_ - position_; }
    bool Empty() const { return position_ >= size_; }

    uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
    // Little-endian, like the frame header.
    uint16_t Short() {
        const uint16_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
    // Up to count bytes (fewer at the end).
    std::string Bytes(size_t count) {
        const size_t n = count < Left() ? count : Left();
        std::string out(reinterpret_cast<const char*>(data_ + position_), n);
        position_ += n;
        return out;
    }
    std::string Rest() { return Bytes(Left()); }
    // The bytes up to the next separator (consumed) or the end.
    std::string Until(uint8_t separator) {
        const void* found = std::memchr(data_ + position_, separator, Left());
        const size_t n =
            found ? static_cast<size_t>(static_cast<const uint8_t*>(found) - (data_ + position_))
                  : Left();
        std::string out = Bytes(n);
        if (found) {
            ++position_;
        }
        return out;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// A NUL-terminated copy in a heap block of its exact size, cut at the first NUL
// of the text: a read past the terminator is caught by ASan.
inline std::unique_ptr<char[]> ExactCString(const std::string& text) {
    const size_t length = strnlen(text.data(), text.size());
    std::unique_ptr<char[]> copy(new char[length + 1]);
    std::memcpy(copy.get(), text.data(), length);
    copy[length] = '\0';
    return copy;
}

}  // namespace fuzzsupport
