#include "printing/drivers/SharedLibrary.h"

#include <dlfcn.h>

bool SharedLibrary::Load(const std::string& path) {
    Release();
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
}

void* SharedLibrary::Symbol(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

void SharedLibrary::Release() {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
}
