/*
 * Wraps dlopen, dlsym and dlclose as a handle plus a table of names bound at load. Release clears
 * both together, and Load calls it first, so loading again closes the earlier handle.
 */
#include "printing/drivers/SharedLibrary.h"

#include <dlfcn.h>

#include <cstring>

bool SharedLibrary::Load(const std::string& path) {
    Release();
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
}

void* SharedLibrary::Symbol(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

bool SharedLibrary::LoadTable(const std::string& path, std::span<const char* const> names) {
    if (!Load(path)) return false;
    // Every name is stored, even one that dlsym cannot find, which gets a null address. The table
    // holds the name pointers themselves, so the names must outlive it.
    for (const char* name : names) bound_.emplace_back(name, Symbol(name));
    return true;
}

void* SharedLibrary::BoundAddress(const char* name) const {
    for (const auto& [bound, address] : bound_) {
        if (std::strcmp(bound, name) == 0) return address;
    }
    return nullptr;
}

void SharedLibrary::Release() {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
    bound_.clear();
}
