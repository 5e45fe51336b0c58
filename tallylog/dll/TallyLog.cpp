// The exported operations. Handles index a fixed table and carry a generation,
// so a closed or made-up handle is refused instead of touching freed memory.
#include "tallylog.h"

#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "Clock.h"
#include "LogFile.h"
#include "RecordFormat.h"

namespace tallylog {
namespace {

// The slot index is stored plus one in the handle's low 8 bits, so the table can hold at most 255
// slots.
constexpr unsigned kSlots = 64;

struct Slot {
    bool open = false;
    unsigned generation = 0;
    int mode = 0;
    FileHandle file{};
};

std::mutex g_lock;  // guards the table and serialises writes
Slot g_slots[kSlots];

// Puts index + 1 in the low byte so that no handle is null, and the generation above it. Example:
// slot 0 at generation 1 gives 0x101.
TallyLogHandle MakeHandle(unsigned index, unsigned generation) {
    return reinterpret_cast<TallyLogHandle>(
        static_cast<std::uintptr_t>((generation << 8) | (index + 1)));
}

Slot* FindSlot(TallyLogHandle handle) {
    const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(handle);
    // For a low byte of 0 this subtraction wraps to a huge value. The explicit zero test refuses
    // it, and so does the index bound.
    const std::uintptr_t index = (value & 0xFF) - 1;
    if ((value & 0xFF) == 0 || index >= kSlots) {
        return nullptr;
    }
    Slot& slot = g_slots[index];
    // A handle kept after Close stops matching once the slot is reopened. Example: 0x101 is
    // refused after slot 0 reopens as 0x201.
    if (!slot.open || (value >> 8) != slot.generation) {
        return nullptr;
    }
    return &slot;
}

// Makes sure the file starts with the log header: writes it into an empty
// file, completes a header cut short by a crash, refuses any other content.
int PrepareHeader(FileHandle file) {
    std::uint64_t size = 0;
    if (!FileSize(file, &size)) {
        return TALLYLOG_E_OPEN;
    }
    unsigned char start[kHeaderSize] = {};
    // Only the bytes present are compared. Example: a 3-byte file whose bytes match the header's
    // first 3 gets the remaining kHeaderSize - 3 bytes appended.
    const std::size_t wanted = size < kHeaderSize ? static_cast<std::size_t>(size) : kHeaderSize;
    if (ReadFileStart(file, start, wanted) != static_cast<long>(wanted)) {
        return TALLYLOG_E_OPEN;
    }
    if (std::memcmp(start, FileHeader(), wanted) != 0) {
        return TALLYLOG_E_NOT_LOG;
    }
    if (wanted < kHeaderSize && !AppendAll(file, FileHeader() + wanted, kHeaderSize - wanted)) {
        return TALLYLOG_E_WRITE;
    }
    return TALLYLOG_OK;
}

// The record is built and encoded, and the time taken, before the lock, so only the handle lookup
// and the write run under g_lock.
int Append(TallyLogHandle handle, int code, const char* const* texts, int count) {
    if (count < 1 || count > 2) {
        return TALLYLOG_E_ARGUMENT;
    }
    std::vector<unsigned char> bytes;
    try {
        Record record;
        record.code = code;
        CurrentTime(&record.timeMs, &record.utcOffsetMinutes);
        for (int i = 0; i < count; ++i) {
            // Null texts, or a null entry within them, are written as an empty text.
            const char* text = texts != nullptr ? texts[i] : nullptr;
            record.texts.emplace_back(text != nullptr ? text : "");
        }
        if (!EncodeRecord(record, &bytes)) {
            return TALLYLOG_E_TOO_LONG;
        }
    } catch (const std::bad_alloc&) {
        return TALLYLOG_E_MEMORY;
    }

    // The handle is checked only here, after encoding, so a bad handle still costs the encoding
    // work.
    std::lock_guard<std::mutex> guard(g_lock);
    Slot* slot = FindSlot(handle);
    if (slot == nullptr) {
        return TALLYLOG_E_HANDLE;
    }
    if (!AppendAll(slot->file, bytes.data(), bytes.size())) {
        return TALLYLOG_E_WRITE;
    }
    // In flushed mode a record counts as written only once the device flush succeeds.
    if (slot->mode == TALLYLOG_MODE_FLUSHED && !FlushToDevice(slot->file)) {
        return TALLYLOG_E_WRITE;
    }
    return TALLYLOG_OK;
}

}  // namespace
}  // namespace tallylog

using namespace tallylog;

extern "C" {

TALLYLOG_API int TALLYLOG_CALL GetDllVersion(void) {
    return TALLYLOG_VERSION;
}

TALLYLOG_API int TALLYLOG_CALL Open(const char* path, int mode, TallyLogHandle* handle) {
    // *handle is cleared first, so on every failure the caller holds null rather than a stale
    // handle.
    if (handle != nullptr) {
        *handle = nullptr;
    }
    if (path == nullptr || path[0] == '\0' || handle == nullptr ||
        (mode != TALLYLOG_MODE_WRITTEN && mode != TALLYLOG_MODE_FLUSHED)) {
        return TALLYLOG_E_ARGUMENT;
    }
    // Directories are created before the lock is taken, so this file-system work does not block
    // other callers.
    if (!CreateParentDirectories(path)) {
        return TALLYLOG_E_DIRECTORY;
    }

    std::lock_guard<std::mutex> guard(g_lock);
    unsigned index = 0;
    // Takes the first free slot, searching from slot 0.
    while (index < kSlots && g_slots[index].open) {
        ++index;
    }
    if (index == kSlots) {
        return TALLYLOG_E_TOO_MANY;
    }
    FileHandle file;
    if (!OpenForAppend(path, &file)) {
        return TALLYLOG_E_OPEN;
    }
    int result = PrepareHeader(file);
    if (result == TALLYLOG_OK && mode == TALLYLOG_MODE_FLUSHED && !FlushToDevice(file)) {
        result = TALLYLOG_E_WRITE;
    }
    // On any header or flush failure the file is closed, and the slot stays free.
    if (result != TALLYLOG_OK) {
        CloseFile(file);
        return result;
    }
    Slot& slot = g_slots[index];
    slot.open = true;
    // The generation is kept to 24 bits so that generation << 8 fits in an unsigned. When it wraps
    // from 0xFFFFFF to 0 it restarts at 1.
    slot.generation = (slot.generation + 1) & 0xFFFFFF;
    if (slot.generation == 0) {
        slot.generation = 1;
    }
    slot.mode = mode;
    slot.file = file;
    *handle = MakeHandle(index, slot.generation);
    return TALLYLOG_OK;
}

// Unknown or stale handles are ignored. The generation is left as it is, so the closed handle
// stays refused after the slot is reused.
TALLYLOG_API void TALLYLOG_CALL Close(TallyLogHandle handle) {
    std::lock_guard<std::mutex> guard(g_lock);
    Slot* slot = FindSlot(handle);
    if (slot != nullptr) {
        CloseFile(slot->file);
        slot->open = false;
    }
}

// The reserved arguments are ignored; the address of text serves as a one-element array.
TALLYLOG_API int TALLYLOG_CALL Log(TallyLogHandle handle, int code, const char* text, int, int) {
    return Append(handle, code, &text, 1);
}

TALLYLOG_API int TALLYLOG_CALL Logs(TallyLogHandle handle, int code, const char* const* texts,
                                    int count, int, int) {
    if (texts == nullptr) {
        return TALLYLOG_E_ARGUMENT;
    }
    return Append(handle, code, texts, count);
}

}  // extern "C"
