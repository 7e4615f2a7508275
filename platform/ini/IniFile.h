// TIniFile: section/key/value settings files. Section and key names compare without regard
// to letter case, a missing file reads as empty, and every write reaches the file at once
// (the whole file is replaced atomically, so a power loss never leaves half of it) and keeps
// the file's layout (TIniLines). A file that is not a regular file, or is larger than 1 MB, is
// refused with an error when it is opened.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TIniFile {
  public:
    // Loads the file; a missing file gives an empty one. A file that exists but cannot be
    // read throws sysutils::Exception.
    explicit TIniFile(std::string fileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& fallback = "") const;
    // A missing key or a text that is not a whole number gives fallback.
    int ReadInteger(const std::string& section, const std::string& key, int fallback = 0) const;
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // Section names in the order of the file.
    std::vector<std::string> ReadSections() const;

    // Each write saves the file before it returns; failures throw sysutils::Exception.
    // A line break in a value is stored as a blank, so a value never adds lines of its own.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void DeleteKey(const std::string& section, const std::string& key);
    // Removes the section with all its keys.
    void EraseSection(const std::string& section);

  private:
    void Save();

    struct Store;
    std::string fileName_;
    std::unique_ptr<Store> store_;
};
