// A shared library loaded at run time by its full path, its entry points looked up by name
// (or a table of names bound once at load), and released once.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

class SharedLibrary {
  public:
    SharedLibrary() = default;
    ~SharedLibrary() { Release(); }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Loads the file; false when it is missing or not a loadable library. A path without a
    // directory is taken from the current directory, never from the system's library paths.
    bool Load(const std::string& path);
    bool Loaded() const { return handle_ != nullptr; }
    // The address of the named entry point; nullptr when the library has none or is not loaded.
    void* Symbol(const char* name) const;
    // Loads the file and looks up every name of the table; false when it does not load.
    bool LoadTable(const std::string& path, std::span<const char* const> names);
    // The address a name of the table was bound to, cast to the entry's type; nullptr when the
    // library has no such entry point or the name is not in the table.
    template <class Entry>
    Entry Bound(const char* name) const {
        return reinterpret_cast<Entry>(BoundAddress(name));
    }
    // Releases the library and forgets the table; a second call does nothing.
    void Release();

  private:
    void* BoundAddress(const char* name) const;

    void* handle_ = nullptr;
    std::vector<std::pair<const char*, void*>> bound_;
};
