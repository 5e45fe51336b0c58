#pragma once
// File access of the page list and page files, so that their rules can be
// driven without a disk. Paths are byte strings in the program's code page,
// relative ones taken from the working directory (the program's directory).
#include <cstdio>
#include <string>

class PageStore {
  public:
    virtual ~PageStore() = default;
    virtual bool Read(const std::string& path, std::string& bytes) const = 0;
    // Creates or replaces the file; on failure the previous file is whole.
    virtual bool Write(const std::string& path, const std::string& bytes) = 0;
    virtual bool Exists(const std::string& path) const = 0;
    virtual bool Remove(const std::string& path) = 0;
};

// The real files (C stdio; backslashes are the platform's separators). A file
// is written whole into a temporary file beside it, flushed to the disk and
// then moved over it: a crash or a full disk mid-write leaves the previous
// file as it was.
class DiskPageStore : public PageStore {
  public:
    bool Read(const std::string& path, std::string& bytes) const override;
    bool Write(const std::string& path, const std::string& bytes) override;
    bool Exists(const std::string& path) const override;
    bool Remove(const std::string& path) override;

    // The temporary file a write of path goes through.
    static std::string TemporaryOf(const std::string& path) { return path + ".tmp"; }

  protected:
    // Writes the bytes into the open temporary file (tests make it fail).
    virtual bool WriteContent(std::FILE* file, const std::string& bytes);
};
