#pragma once
// The platform's private-profile reading, modelled over bytes so that the
// settings readers can be driven natively with any file: lines of "[section]"
// and "key=value", names compared without letter case, the first section and
// key of a name found, blanks around names and values dropped, a value in
// matching quotes taken without them, values cut to the buffer with a NUL.
// Integers as GetPrivateProfileInt gives them: a decimal number with an
// optional sign, wrapped to 32 bits; a value without digits is 0.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace fuzzsupport {

class IniModel {
  public:
    struct Entry {
        std::string section;
        std::string key;
        std::string value;
    };

    IniModel() = default;
    explicit IniModel(const std::string& bytes) {
        std::string section;
        bool inSection = false;
        size_t at = 0;
        while (at <= bytes.size()) {
            size_t end = bytes.find_first_of("\r\n", at);
            if (end == std::string::npos) {
                end = bytes.size();
            }
            const std::string line = Trim(bytes.substr(at, end - at));
            at = end + 1;
            if (line.empty()) {
                continue;
            }
            if (line[0] == '[') {
                const size_t close = line.find(']');
                section = Trim(
                    line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
                inSection = true;
                continue;
            }
            if (!inSection) {
                continue;
            }
            const size_t equals = line.find('=');
            Entry entry;
            entry.section = section;
            entry.key = Trim(line.substr(0, equals));
            if (equals != std::string::npos) {
                entry.value = Unquote(Trim(line.substr(equals + 1)));
            }
            entries_.push_back(std::move(entry));
        }
    }

    const std::vector<Entry>& Entries() const { return entries_; }

    // The value when the key is there (perhaps empty).
    const std::string* Find(const char* section, const char* key) const {
        for (const Entry& e : entries_) {
            if (SameName(e.section, section) && SameName(e.key, key)) {
                return &e.value;
            }
        }
        return nullptr;
    }

    // GetPrivateProfileString: the value, else the fallback, cut to size - 1.
    void Text(const char* section, const char* key, const char* fallback, char* out,
              size_t size) const {
        if (size == 0) {
            return;
        }
        const std::string* value = Find(section, key);
        const std::string text = value != nullptr ? *value : std::string(fallback);
        const size_t n = text.size() < size - 1 ? text.size() : size - 1;
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
    }

    // GetPrivateProfileInt.
    unsigned Int(const char* section, const char* key, int fallback) const {
        const std::string* value = Find(section, key);
        if (value == nullptr || value->empty()) {
            return static_cast<unsigned>(fallback);
        }
        size_t i = 0;
        while (i < value->size() && ((*value)[i] == ' ' || (*value)[i] == '\t')) {
            ++i;
        }
        bool negative = false;
        if (i < value->size() && ((*value)[i] == '-' || (*value)[i] == '+')) {
            negative = (*value)[i] == '-';
            ++i;
        }
        uint32_t result = 0;
        for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i) {
            result = result * 10u + static_cast<uint32_t>((*value)[i] - '0');
        }
        return negative ? 0u - result : result;
    }

    static bool SameName(const std::string& a, const char* b) {
        const size_t n = std::strlen(b);
        if (a.size() != n) {
            return false;
        }
        for (size_t i = 0; i < n; ++i) {
            if (Lower(a[i]) != Lower(b[i])) {
                return false;
            }
        }
        return true;
    }

  private:
    static char Lower(char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }

    static std::string Trim(const std::string& text) {
        const size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos) {
            return std::string();
        }
        const size_t last = text.find_last_not_of(" \t");
        return text.substr(first, last - first + 1);
    }

    static std::string Unquote(const std::string& text) {
        if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0]) {
            return text.substr(1, text.size() - 2);
        }
        return text;
    }

    std::vector<Entry> entries_;
};

}  // namespace fuzzsupport
