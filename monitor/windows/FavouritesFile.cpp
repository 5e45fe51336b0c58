#include "windows/FavouritesFile.h"

#include <array>
#include <optional>
#include <vector>

#include "shell/page/PageStore.h"

const wchar_t kFavouritesSaveFailedText[] = L"无法保存自选列表。  ";

namespace {

// The values of "I1".."I512" of one section, as the file gives them.
using SectionValues = std::vector<std::optional<std::string>>;

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string SectionName(int list) {
    return "Block" + std::to_string(list + 1);
}

// The list 0..2 a section name stands for, or -1 for any other section.
int ListOfSection(std::string_view name) {
    for (int list = 0; list < kFavouriteListCount; ++list) {
        if (EqualNoCase(name, SectionName(list))) {
            return list;
        }
    }
    return -1;
}

// The position 0..511 a key stands for ("I1".."I512", letter case ignored as
// the system's INI reader does; "I01" is another key), or -1.
int SlotOfKey(std::string_view key) {
    if (key.size() < 2 || UpperAscii(key[0]) != 'I' || key[1] == '0') {
        return -1;
    }
    int number = 0;
    for (std::size_t i = 1; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9' || number > kFavouriteListCapacity) {
            return -1;
        }
        number = number * 10 + (key[i] - '0');
    }
    return number <= kFavouriteListCapacity ? number - 1 : -1;
}

// The three sections' values, the first of a repeated key counting. Lines
// outside the three sections, without '=' or with another key are skipped.
std::array<SectionValues, kFavouriteListCount> ReadSections(std::string_view bytes) {
    std::array<SectionValues, kFavouriteListCount> sections;
    for (SectionValues& values : sections) {
        values.resize(kFavouriteListCapacity);
    }
    // A file cut short by a crash may end in zeros: the text ends there.
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    int list = -1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            // An unclosed header still starts a section, so that its keys are
            // never taken for the previous section's.
            const std::size_t close = line.find(']');
            const std::size_t length = close == std::string_view::npos ? line.size() : close;
            list = ListOfSection(Trimmed(line.substr(1, length - 1)));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (list < 0 || equals == std::string_view::npos) {
            continue;
        }
        const int slot = SlotOfKey(Trimmed(line.substr(0, equals)));
        if (slot >= 0 && !sections[list][slot]) {
            sections[list][slot] = std::string(Trimmed(line.substr(equals + 1)));
        }
    }
    return sections;
}

}  // namespace

std::string FavouritesFilePath(const std::string& userDirectory) {
    return userDirectory + kFavouritesFileName;
}

std::string FavouritesFileText(const FavouriteLists& lists) {
    std::string text;
    for (int list = 0; list < kFavouriteListCount; ++list) {
        text += "[" + SectionName(list) + "]\r\n";
        const std::vector<std::string>& entries = lists.List(list);
        for (std::size_t row = 0; row < entries.size(); ++row) {
            text += "I" + std::to_string(row + 1) + "=" + entries[row] + "\r\n";
        }
    }
    return text;
}

FavouriteLists ParseFavouritesFile(std::string_view bytes, const InstrumentSpelling& spelling) {
    FavouriteLists lists;
    if (!spelling) {
        return lists;
    }
    const std::array<SectionValues, kFavouriteListCount> sections = ReadSections(bytes);
    for (int list = 0; list < kFavouriteListCount; ++list) {
        for (const std::optional<std::string>& value : sections[list]) {
            if (!value) {
                break;
            }
            const char* spelled = spelling(value->c_str());
            if (spelled != nullptr) {
                lists.Add(list, spelled);
            }
        }
    }
    return lists;
}

FavouriteLists LoadFavouritesFile(const std::string& path, const InstrumentSpelling& spelling) {
    DiskPageStore disk;
    std::string bytes;
    if (!disk.Read(path, bytes)) {
        return {};
    }
    return ParseFavouritesFile(bytes, spelling);
}

bool SaveFavouritesFile(const std::string& path, const FavouriteLists& lists) {
    DiskPageStore disk;
    return disk.Write(path, FavouritesFileText(lists));
}
