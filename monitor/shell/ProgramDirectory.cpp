#include "shell/ProgramDirectory.h"

bool ProgramDirectoryOf(const wchar_t* modulePath, unsigned long length, unsigned long capacity,
                        std::wstring* directory) {
    if (modulePath == nullptr || length == 0 || length >= capacity) {
        return false;  // no path, or only the part of one that fitted
    }
    const std::wstring path(modulePath, length);
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || slash == 0) {
        return false;
    }
    *directory = path.substr(0, slash);
    return true;
}
