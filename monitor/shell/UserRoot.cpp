#include "shell/UserRoot.h"

#include <windows.h>
// after windows.h
#include <shlobj.h>

namespace {

std::string WithBackslash(std::string path) {
    if (path.empty() || path.back() != '\\') {
        path += '\\';
    }
    return path;
}

// The last component of a directory path with its leading backslash ("" when
// there is no backslash); trailing backslashes do not count.
std::string LastComponent(std::string path) {
    while (!path.empty() && path.back() == '\\') {
        path.pop_back();
    }
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(slash);
}

// ".\\user" when there is no application-data folder, else the folder + "\\qor".
std::string ReplacementBase(const UserRootPlatform& platform) {
    // An unset applicationData function counts as having no application-data folder.
    const std::string appData = platform.applicationData ? platform.applicationData() : "";
    return appData.empty() ? std::string(".\\user") : appData + "\\qor";
}

}  // namespace

std::string ResolveUserRoot(const std::string& configured, const UserRootPlatform& platform) {
    if (configured.empty()) {
        const std::string root = ReplacementBase(platform) + "\\";
        platform.createDirectories(root);
        return root;
    }
    const std::string root = WithBackslash(configured);
    platform.createDirectories(root);
    if (platform.isWritable(root)) {
        return root;
    }
    const std::string replacement = ReplacementBase(platform) + LastComponent(root) + "\\";
    platform.createDirectories(replacement);
    // The replacement is stored so that ReadUserPath returns it on the next start.
    platform.storeUserPath(replacement);
    return replacement;
}

void CreateDirectoryChain(const std::string& path) {
    // For a path longer than 1019 characters, nothing is created at all.
    if (path.size() > 1019) {
        return;
    }
    // Each directory along the path, outermost first; a drive ("C:") is not
    // one, and existing ones just fail.
    for (size_t i = 1; i < path.size(); ++i) {
        // For "C:\\a\\b\\", this creates "C:\\a" and then "C:\\a\\b". The backslash after "C:" and
        // doubled backslashes are skipped.
        if (path[i] == '\\' && path[i - 1] != '\\' && path[i - 1] != ':') {
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
        }
    }
    // This covers the last directory when the path has no trailing backslash; with one, the call
    // just fails on the existing directory.
    CreateDirectoryA(path.c_str(), nullptr);
}

UserRootPlatform SystemUserRootPlatform(const std::string& userPathFile) {
    UserRootPlatform platform;
    platform.applicationData = []() {
        char folder[MAX_PATH] = {};
        if (!SHGetSpecialFolderPathA(nullptr, folder, CSIDL_APPDATA, TRUE)) {
            return std::string();
        }
        return std::string(folder);
    };
    platform.createDirectories = CreateDirectoryChain;
    platform.isWritable = [](const std::string& directory) {
        // The directory must already end with a backslash, as every root built in ResolveUserRoot
        // does.
        const std::string probe = directory + "___wt___.dat";
        HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return false;
        }
        CloseHandle(file);
        DeleteFileA(probe.c_str());
        return true;
    };
    platform.storeUserPath = [userPathFile](const std::string& root) {
        WritePrivateProfileStringA("Path", "UserPath", root.c_str(), userPathFile.c_str());
    };
    return platform;
}

std::string ReadUserPath(const std::string& userPathFile) {
    char value[260] = {};
    // A missing file or key yields an empty value, and a value longer than the buffer comes back
    // cut.
    GetPrivateProfileStringA("Path", "UserPath", "", value, sizeof value, userPathFile.c_str());
    std::string text = value;
    // Spaces and control characters are trimmed from both ends, so a blank setting counts as
    // empty.
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.pop_back();
    }
    size_t begin = 0;
    while (begin < text.size() && static_cast<unsigned char>(text[begin]) <= ' ') {
        ++begin;
    }
    return text.substr(begin);
}
