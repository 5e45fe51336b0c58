#pragma once
// Growable list of fixed-size, zero-initialised records. A full list grows by
// its step, and the step becomes the new capacity, so the capacity doubles.
// The block carries the marker "$$$$" right before the first record and right
// after the last slot, so an overwrite past either end can be detected.
// Append reports -1 when memory runs out and leaves the list unchanged.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace record_list_detail {
constexpr std::uint32_t kMarker = 0x24242424;  // "$$$$"
// Records start 8 bytes into the block so that doubles stay aligned; the
// leading marker occupies the 4 bytes right before them.
constexpr std::size_t kHead = 8;
constexpr std::size_t kTail = 4;
// Where list blocks come from (zeroed, like calloc); tests put a failing
// allocator here to reach the out-of-memory path.
inline void* (*allocateBlock)(std::size_t count, std::size_t size) = std::calloc;
}  // namespace record_list_detail

template <typename T>
class RecordList {
    static_assert(std::is_trivially_copyable<T>::value, "records are copied bytewise");
    static_assert(alignof(T) <= record_list_detail::kHead, "record alignment");

  public:
    explicit RecordList(int initialCapacity)
        : initial_(initialCapacity > 0 ? initialCapacity : 1) {}
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;
    ~RecordList() { Release(); }

    int Size() const { return length_; }
    // Slots allocated; 0 before the first append.
    int Capacity() const { return capacity_; }
    bool Empty() const { return length_ == 0; }
    T& operator[](int index) { return Records()[index]; }
    const T& operator[](int index) const { return Records()[index]; }
    T* begin() { return block_ ? Records() : nullptr; }
    T* end() { return block_ ? Records() + length_ : nullptr; }
    const T* begin() const { return block_ ? Records() : nullptr; }
    const T* end() const { return block_ ? Records() + length_ : nullptr; }

    // Copies the record into the next slot; its index, or -1 without memory.
    int Append(const T& record) {
        CheckMarkers();
        if (length_ == capacity_ && !Grow()) {
            return -1;
        }
        std::memcpy(static_cast<void*>(Records() + length_), &record, sizeof(T));
        return length_++;
    }

    // A zeroed slot appended for the caller to fill; null without memory.
    T* AppendZeroed() {
        CheckMarkers();
        if (length_ == capacity_ && !Grow()) {
            return nullptr;
        }
        T* slot = Records() + length_++;
        std::memset(static_cast<void*>(slot), 0, sizeof(T));
        return slot;
    }

    // Removes the record at index, keeping the order of the others.
    void RemoveAt(int index) {
        if (index < 0 || index >= length_) {
            return;
        }
        T* records = Records();
        std::memmove(static_cast<void*>(records + index), records + index + 1,
                     sizeof(T) * static_cast<std::size_t>(length_ - index - 1));
        --length_;
        std::memset(static_cast<void*>(records + length_), 0, sizeof(T));
    }

    // Length 0, capacity kept; the slots are zeroed again.
    void Clear() {
        if (block_ != nullptr) {
            std::memset(static_cast<void*>(Records()), 0,
                        sizeof(T) * static_cast<std::size_t>(capacity_));
        }
        length_ = 0;
    }

    // Frees the block; the next append starts again at the initial capacity.
    void Release() {
        CheckMarkers();
        std::free(block_);
        block_ = nullptr;
        length_ = 0;
        capacity_ = 0;
        step_ = 0;
    }

    // Both markers still in place (true for a list without a block).
    bool MarkersIntact() const {
        if (block_ == nullptr) {
            return true;
        }
        std::uint32_t head = 0;
        std::uint32_t tail = 0;
        std::memcpy(&head, block_ + record_list_detail::kHead - 4, 4);
        std::memcpy(&tail, TailPointer(), 4);
        return head == record_list_detail::kMarker && tail == record_list_detail::kMarker;
    }

  private:
    // Debug builds stop at the first sign of an overwrite around the block.
    void CheckMarkers() const { assert(MarkersIntact() && "record list block overwritten"); }

    T* Records() { return reinterpret_cast<T*>(block_ + record_list_detail::kHead); }
    const T* Records() const {
        return reinterpret_cast<const T*>(block_ + record_list_detail::kHead);
    }
    unsigned char* TailPointer() const {
        return block_ + record_list_detail::kHead + sizeof(T) * static_cast<std::size_t>(capacity_);
    }

    bool Grow() {
        const long long wanted =
            block_ == nullptr ? initial_ : static_cast<long long>(capacity_) + step_;
        if (wanted > 0x7FFFFFFF ||
            static_cast<unsigned long long>(wanted) >
                (SIZE_MAX - record_list_detail::kHead - record_list_detail::kTail) / sizeof(T)) {
            return false;
        }
        const std::size_t slots = static_cast<std::size_t>(wanted);
        unsigned char* block = static_cast<unsigned char*>(record_list_detail::allocateBlock(
            1, record_list_detail::kHead + sizeof(T) * slots + record_list_detail::kTail));
        if (block == nullptr) {
            return false;
        }
        if (block_ != nullptr) {
            std::memcpy(block + record_list_detail::kHead, Records(),
                        sizeof(T) * static_cast<std::size_t>(length_));
            std::free(block_);
        }
        block_ = block;
        capacity_ = static_cast<int>(wanted);
        step_ = capacity_;
        std::memcpy(block_ + record_list_detail::kHead - 4, &record_list_detail::kMarker, 4);
        std::memcpy(TailPointer(), &record_list_detail::kMarker, 4);
        return true;
    }

    int initial_;
    unsigned char* block_ = nullptr;
    int length_ = 0;
    int capacity_ = 0;
    int step_ = 0;
};
