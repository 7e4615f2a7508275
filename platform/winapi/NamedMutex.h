// Named single-instance token: a lock file in the user's runtime directory held with flock, so
// the system releases it when the holding process ends, however it ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace winapi {

constexpr uint32_t WAIT_OBJECT_0 = 0;
constexpr uint32_t WAIT_ABANDONED = 128;
constexpr uint32_t WAIT_TIMEOUT = 258;
constexpr uint32_t WAIT_FAILED = 0xFFFFFFFF;
constexpr uint32_t INFINITE = 0xFFFFFFFF;

class NamedMutex {
public:
    // Opens (creating when needed) the token of this name, not owned; nullptr when it cannot
    // be created. The name may hold any characters except '/'.
    static std::unique_ptr<NamedMutex> Create(const std::string& name);
    // Closes the handle. A token still owned is freed by the system, and its next owner gets
    // WAIT_ABANDONED, as after the end of the owning process.
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Tries to take ownership within the time-out: WAIT_OBJECT_0 when the token was free,
    // WAIT_ABANDONED when its last owner ended without releasing it, WAIT_TIMEOUT when another
    // handle owns it, WAIT_FAILED on an error. Every handle is a separate owner, also within
    // one process.
    uint32_t WaitFor(uint32_t timeoutMs);
    // Gives up ownership (the next owner then gets WAIT_OBJECT_0).
    void Release();
    bool Owned() const { return owned_; }
    const std::string& Path() const { return path_; }

private:
    NamedMutex(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::string path_;
    bool owned_ = false;
};

// Directory of the process's tokens and message channels: $XDG_RUNTIME_DIR when it is set and
// is a directory, otherwise a private directory (mode 0700) under the temporary directory.
// Empty when neither can be used.
std::string RuntimeDirectory();

}  // namespace winapi
