#pragma once
// The two layers of a user setting: the administrator's file, falling back to
// the program directory's file, falling back to the built-in default.
#include <cstddef>
#include <string>

class SettingsFiles {
  public:
    SettingsFiles(std::string userFile, std::string programFile)
        : userFile_(std::move(userFile)), programFile_(std::move(programFile)) {}

    // Integer from the user file, else the program file, else fallback.
    int Int(const char* section, const char* key, int fallback) const;
    // Integer from the user file alone.
    int UserInt(const char* section, const char* key, int fallback) const;
    // Text from the user file alone, at most size - 1 bytes.
    void UserText(const char* section, const char* key, const char* fallback, char* out,
                  std::size_t size) const;

    const std::string& UserFile() const { return userFile_; }
    const std::string& ProgramFile() const { return programFile_; }

  private:
    std::string userFile_;
    std::string programFile_;
};
