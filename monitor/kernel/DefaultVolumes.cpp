/*
 * Turns key=lots entries into a table with lower-case keys. It then sets each contract's default
 * open and close volumes from two such tables. The instrument is looked up first and the product
 * id second, and 0 is used when neither is listed.
 */
#include "kernel/DefaultVolumes.h"

#include <cctype>
#include <cstdlib>

#include "model/FieldText.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char keeps tolower defined for bytes above 127.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    // Strips spaces and tabs at both ends: "  rb2410 \t" gives "rb2410"; text of only blanks gives
    // "".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int VolumeFor(const DefaultVolumeTable& table, const ContractRecord& contract) {
    auto found = table.find(Lower(FieldText(contract.instrument)));
    if (found == table.end()) {
        // A listed instrument wins over its product, so one contract can differ from the rest of
        // its product.
        found = table.find(Lower(FieldText(contract.productId)));
    }
    return found != table.end() ? found->second : 0;
}

}  // namespace

DefaultVolumeTable ParseDefaultVolumeSection(const std::string& text) {
    DefaultVolumeTable table;
    size_t start = 0;
    while (start < text.size()) {
        // Entries are separated by NULs; the last entry counts without one, and an empty entry
        // between two NULs is skipped for lacking '='.
        size_t end = text.find('\0', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string entry = text.substr(start, end - start);
        start = end + 1;
        const size_t equals = entry.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string key = Lower(Trimmed(entry.substr(0, equals)));
        const std::string value = Trimmed(entry.substr(equals + 1));
        char* rest = nullptr;
        const long lots = std::strtol(value.c_str(), &rest, 10);
        // Trailing text such as "5x" leaves rest on 'x' and is refused, as are 0, negatives and
        // values above kMaxDefaultVolume.
        if (key.empty() || value.empty() || *rest != '\0' || lots < 1 || lots > kMaxDefaultVolume) {
            continue;
        }
        table.emplace(key, static_cast<int>(lots));  // the first of a repeated key counts
    }
    return table;
}

void ApplyDefaultVolumes(const DefaultVolumeTable& open, const DefaultVolumeTable& close,
                         AccountNode& account) {
    for (int i = 0; i < account.contractCount; ++i) {
        ContractRecord& contract = account.contracts[i];
        // Every contract is written, so one no longer listed falls back to 0.
        contract.defaultOpenVolume = VolumeFor(open, contract);
        contract.defaultCloseVolume = VolumeFor(close, contract);
    }
}
