#include "api/ParamFile.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace frontapi {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares GBK names without regard to ASCII case; the trail byte of a
// double-byte character can look like a letter and is compared exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char lead = static_cast<unsigned char>(a[i]);
        if (lead >= 0x81 && lead != 0xff && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) {
                return false;
            }
            ++i;
            continue;
        }
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

size_t CopyOut(std::string_view value, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) {
        return 0;
    }
    const size_t count = value.size() < outSize - 1 ? value.size() : outSize - 1;
    if (count != 0) {
        std::memcpy(out, value.data(), count);
    }
    out[count] = '\0';
    return count;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Finds the value of key in the first section of that name.
bool FindValue(std::string_view text, std::string_view section, std::string_view key,
               std::string_view* value) {
    if (text.size() >= 3 && text.compare(0, 3, "\xef\xbb\xbf") == 0) {
        text.remove_prefix(3);
    }
    bool inSection = false;
    bool sectionSeen = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            if (sectionSeen) {
                return false;  // only the first section of that name counts
            }
            size_t close = line.find(']');
            std::string_view name =
                Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            inSection = EqualNoCase(name, section);
            sectionSeen = inSection;
            continue;
        }
        if (!inSection) {
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        if (EqualNoCase(Trim(line.substr(0, equals)), key)) {
            *value = Unquote(Trim(line.substr(equals + 1)));
            return true;
        }
    }
    return false;
}

bool ReadWholeFile(const char* path, std::string* text) {
    if (path == nullptr) {
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text->append(buffer, got);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

size_t CopyDefault(const char* defaultValue, char* out, size_t outSize) {
    std::string_view value = defaultValue != nullptr ? defaultValue : "";
    while (!value.empty() && IsBlank(value.back())) {
        value.remove_suffix(1);
    }
    return CopyOut(value, out, outSize);
}

}  // namespace

size_t LookupProfileString(std::string_view text, const char* section, const char* key,
                           const char* defaultValue, char* out, size_t outSize) {
    std::string_view value;
    if (section != nullptr && key != nullptr && FindValue(text, Trim(section), Trim(key), &value)) {
        return CopyOut(value, out, outSize);
    }
    return CopyDefault(defaultValue, out, outSize);
}

size_t ReadProfileString(const char* section, const char* key, const char* defaultValue, char* out,
                         size_t outSize, const char* path) {
    std::string text;
    if (!ReadWholeFile(path, &text)) {
        return CopyDefault(defaultValue, out, outSize);
    }
    return LookupProfileString(text, section, key, defaultValue, out, outSize);
}

size_t ReadRateList(const char* path, char accountFlag, const char* investorID,
                    const char* instrumentID, char out[kRateListSize]) {
    char section[64];
    std::snprintf(section, sizeof section, "c%c%s", accountFlag,
                  investorID != nullptr ? investorID : "");
    return ReadProfileString(section, instrumentID != nullptr ? instrumentID : "", "", out,
                             kRateListSize, path);
}

double RateField(const char* list, int index) {
    if (list == nullptr || index < 1) {
        return 0.0;
    }
    const char* field = list;
    for (int i = 1; i < index; ++i) {
        field = std::strchr(field, '|');
        if (field == nullptr) {
            return 0.0;
        }
        ++field;
    }
    size_t length = std::strcspn(field, "|");
    if (length > kRateFieldLength) {
        length = kRateFieldLength;
    }
    std::string_view number(field, length);
    while (!number.empty() && IsBlank(number.front())) {
        number.remove_prefix(1);
    }
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
    }
    // Not strtod: the caller's locale must not change the decimal point.
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

}  // namespace frontapi
