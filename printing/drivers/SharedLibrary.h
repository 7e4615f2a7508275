// A shared library loaded at run time by its full path, its entry points looked up by name,
// and released once.
#pragma once

#include <string>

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
    // Releases the library; a second call does nothing.
    void Release();

  private:
    void* handle_ = nullptr;
};
