#pragma once
// A fresh path under the system's temporary directory. CTest runs test cases as
// parallel processes, so the name must differ between processes, not only
// between objects of one process (an object's address or the current second do not).
#include <filesystem>
#include <random>
#include <string>

namespace testsupport {

inline std::filesystem::path UniqueTempPath(const std::string& prefix) {
    std::random_device random;
    return std::filesystem::temp_directory_path() /
           (prefix + std::to_string(random()) + "_" + std::to_string(random()));
}

}  // namespace testsupport
