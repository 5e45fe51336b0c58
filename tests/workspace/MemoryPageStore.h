/*
 * Keeps page files in a map from path to bytes, so tests of the page list and of saving run
 * without a disk; writes always succeed and overwrite, while reads and removes fail on an unknown
 * path.
 */
#pragma once
// Page files in memory, for the rules of the page list and of saving.
#include <map>
#include <string>

#include "shell/page/PageStore.h"

class MemoryPageStore : public PageStore {
  public:
    bool Read(const std::string& path, std::string& bytes) const override {
        auto found = files.find(path);
        if (found == files.end()) {
            return false;
        }
        bytes = found->second;
        return true;
    }
    bool Write(const std::string& path, const std::string& bytes) override {
        files[path] = bytes;
        return true;
    }
    bool Exists(const std::string& path) const override { return files.count(path) != 0; }
    bool Remove(const std::string& path) override { return files.erase(path) != 0; }

    // Public, so a test can put files in before a call and read them back after.
    std::map<std::string, std::string> files;
};
