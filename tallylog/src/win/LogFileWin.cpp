/*
 * Windows versions of the log file calls. Paths arrive as GBK bytes and are converted to UTF-16
 * for the wide API. Handles are opened for reading and appending only, shared with other readers
 * and writers. Directory creation skips a drive or a UNC server-and-share prefix; each read names
 * its own offset, and writes land at the end.
 */
#include <windows.h>

#include <string>

#include "LogFile.h"

namespace tallylog {
namespace {

constexpr UINT kGbkCodePage = 936;

// Works in two passes: the first gets the length including the terminator, the second converts,
// and the resize drops the terminator; invalid GBK fails instead of being replaced.
bool ToWide(const char* text, std::wstring* wide) {
    int count = MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (count <= 0) {
        return false;
    }
    wide->assign(static_cast<std::size_t>(count), L'\0');
    if (MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, text, -1, &(*wide)[0], count) !=
        count) {
        return false;
    }
    wide->resize(static_cast<std::size_t>(count - 1));
    return true;
}

bool IsDirectory(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

}  // namespace

bool CreateParentDirectories(const char* path) {
    std::wstring full;
    if (!ToWide(path, &full)) {
        return false;
    }
    std::size_t end = full.find_last_of(L"\\/");
    if (end == std::wstring::npos) {
        return true;
    }
    // Skip what cannot be created: a drive ("C:\") or a share ("\\server\share\").
    std::size_t at = 0;
    // Drive: for "C:\a\b\f" the loop starts at 3 and creates "C:\a" and then "C:\a\b".
    if (full.size() >= 2 && full[1] == L':') {
        at = 2;
    } else if (full.size() >= 2 && IsSeparator(full[0]) && IsSeparator(full[1])) {
        // UNC: for "\\srv\sh\d\f" server is 5 and share is 8, so only "\\srv\sh\d" is created;
        // with no share separator before end, at becomes end and nothing is created.
        std::size_t server = full.find_first_of(L"\\/", 2);
        std::size_t share =
            server == std::wstring::npos ? server : full.find_first_of(L"\\/", server + 1);
        at = share == std::wstring::npos || share > end ? end : share;
    }
    for (++at; at <= end; ++at) {
        if (at != end && !IsSeparator(full[at])) {
            continue;
        }
        const std::wstring directory = full.substr(0, at);
        if (!CreateDirectoryW(directory.c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS) {
            return false;
        }
    }
    // end == 0 is a file at the root ("\f"). Otherwise ERROR_ALREADY_EXISTS is also returned when
    // a file has that name, so the parent must prove to be a directory.
    return end == 0 || IsDirectory(full.substr(0, end));
}

bool OpenForAppend(const char* path, FileHandle* file) {
    std::wstring wide;
    if (!ToWide(path, &wide)) {
        return false;
    }
    // FILE_APPEND_DATA without FILE_WRITE_DATA: every write lands at the end.
    HANDLE handle = CreateFileW(wide.c_str(), FILE_READ_DATA | FILE_APPEND_DATA | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    // Consoles, pipes and devices can open successfully, but they are closed and refused here.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return false;
    }
    *file = handle;
    return true;
}

void CloseFile(FileHandle file) {
    CloseHandle(file);
}

bool FileSize(FileHandle file, std::uint64_t* size) {
    LARGE_INTEGER value;
    if (!GetFileSizeEx(file, &value)) {
        return false;
    }
    *size = static_cast<std::uint64_t>(value.QuadPart);
    return true;
}

long ReadFileStart(FileHandle file, unsigned char* buffer, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        OVERLAPPED at = {};
        // The offset travels in the OVERLAPPED, so each read starts at done whatever the handle's
        // position.
        at.Offset = static_cast<DWORD>(done);
        DWORD got = 0;
        if (!ReadFile(file, buffer + done, static_cast<DWORD>(length - done), &got, &at)) {
            // Reading past the end can fail with ERROR_HANDLE_EOF; this returns the bytes read so
            // far, not -1.
            return GetLastError() == ERROR_HANDLE_EOF ? static_cast<long>(done) : -1;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    return static_cast<long>(done);
}

bool AppendAll(FileHandle file, const unsigned char* data, std::size_t length) {
    while (length > 0) {
        DWORD put = 0;
        // A zero-byte write counts as a failure, so the loop can't spin.
        if (!WriteFile(file, data, static_cast<DWORD>(length), &put, nullptr) || put == 0) {
            return false;
        }
        data += put;
        length -= put;
    }
    return true;
}

bool FlushToDevice(FileHandle file) {
    return FlushFileBuffers(file) != 0;
}

}  // namespace tallylog
