#pragma once
// The users' root directory (userRoot): read from .\UserPath.ini by the
// start-up, created, tested for writing and replaced by a directory under the
// application-data folder when it cannot be written. The platform calls are
// injected so that every case runs without touching the real folders.
#include <functional>
#include <string>

struct UserRootPlatform {
    // The user's application-data folder (created if missing), without a
    // trailing backslash; "" when the platform has none.
    std::function<std::string()> applicationData;
    // Creates every missing directory along the path (ends with a backslash).
    std::function<void(const std::string& path)> createDirectories;
    // Whether a file can be created in the directory (ends with a backslash).
    std::function<bool(const std::string& directory)> isWritable;
    // Writes the replacement back as [Path] UserPath.
    std::function<void(const std::string& userRoot)> storeUserPath;
};

// configured: [Path] UserPath as read. The result always ends with a backslash.
std::string ResolveUserRoot(const std::string& configured, const UserRootPlatform& platform);

// [Path] UserPath of the file, trimmed (at most 259 characters).
std::string ReadUserPath(const std::string& userPathFile);

// The platform's own calls (Win32); userPathFile is ".\\UserPath.ini".
UserRootPlatform SystemUserRootPlatform(const std::string& userPathFile);

// Creates every missing directory along path; paths longer than 1019
// characters are left alone.
void CreateDirectoryChain(const std::string& path);
