// SettingsFiles over modelled files instead of the platform's profile
// functions: the target puts each file's bytes under its path.
#include "ModelSettingsFiles.h"

#include "kernel/SettingsFiles.h"

namespace fuzzsupport {

// A function-local static, so the map exists on first use whichever caller comes first; the target
// fills it, and every SettingsFiles read below looks its path up here.
std::map<std::string, IniModel>& ModelFiles() {
    static std::map<std::string, IniModel> files;
    return files;
}

namespace {

// A path with no entry reads as an empty file, so every lookup in it returns the fallback.
const IniModel& FileAt(const std::string& path) {
    static const IniModel kMissing;
    const auto found = ModelFiles().find(path);
    return found != ModelFiles().end() ? found->second : kMissing;
}

}  // namespace
}  // namespace fuzzsupport

// The program file's value becomes the user file's fallback, so a user key overrides it; e.g.
// program value 5 and no user key give 5.
int SettingsFiles::Int(const char* section, const char* key, int fallback) const {
    const unsigned installed = fuzzsupport::FileAt(programFile_).Int(section, key, fallback);
    return static_cast<int>(
        fuzzsupport::FileAt(userFile_).Int(section, key, static_cast<int>(installed)));
}

int SettingsFiles::UserInt(const char* section, const char* key, int fallback) const {
    return static_cast<int>(fuzzsupport::FileAt(userFile_).Int(section, key, fallback));
}

void SettingsFiles::UserText(const char* section, const char* key, const char* fallback, char* out,
                             std::size_t size) const {
    if (size == 0) {
        return;
    }
    fuzzsupport::FileAt(userFile_).Text(section, key, fallback, out, size);
    out[size - 1] = '\0';
}
