/*
 * Implements the named token as a lock file. Create picks the runtime directory and opens
 * "<name>.lock" in it. WaitFor polls a non-blocking flock until it gets the lock or the time-out
 * passes, and the owner writes its process id into the file, which tells a later owner whether the
 * token was released. Release empties the file before unlocking, and closing the descriptor in the
 * destructor drops any lock still held.
 */
#include "platform/winapi/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/winapi/TickCount.h"

namespace winapi {
namespace {

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A directory under the temporary directory that only this user can use.
std::string PrivateTemporaryDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    std::string dir = WithoutTrailingSlash(base) + "/veskodky-runtime-" + std::to_string(getuid());
    // A directory that already exists is accepted only after lstat shows a real directory owned by
    // this user, with no group or other permission bits.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat info {};
    if (lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0) {
        return {};
    }
    return dir;
}

}  // namespace

std::string RuntimeDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0' && IsDirectory(runtime)) {
        return WithoutTrailingSlash(runtime);
    }
    return PrivateTemporaryDirectory();
}

std::unique_ptr<NamedMutex> NamedMutex::Create(const std::string& name) {
    // Names with '/', and "." or "..", are refused so that the path stays inside the directory.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        return nullptr;
    }
    const std::string dir = RuntimeDirectory();
    if (dir.empty()) return nullptr;
    std::string path = dir + "/" + name + ".lock";
    // O_NOFOLLOW refuses a symbolic link at the path, and O_CLOEXEC keeps the descriptor from
    // passing to child processes.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    return std::unique_ptr<NamedMutex>(new NamedMutex(fd, std::move(path)));
}

NamedMutex::~NamedMutex() { close(fd_); }

uint32_t NamedMutex::WaitFor(uint32_t timeoutMs) {
    if (owned_) return WAIT_OBJECT_0;
    const uint32_t start = GetTickCount();
    // An flock lock belongs to the open file, so each handle competes on its own, even within one
    // process. The loop polls every 10 ms, and EINTR only leads to another try.
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return WAIT_FAILED;
        if (timeoutMs != INFINITE && TicksSince(start, GetTickCount()) >= timeoutMs) {
            return WAIT_TIMEOUT;
        }
        usleep(10000);
    }
    // An owner writes its process id and clears it on release: a left-over id means the last
    // owner ended while it held the token.
    struct stat info {};
    const bool abandoned = fstat(fd_, &info) == 0 && info.st_size > 0;
    const std::string pid = std::to_string(getpid());
    // When the id cannot be written, the lock is dropped so the file is not left locked while
    // owned_ stays false.
    if (ftruncate(fd_, 0) != 0 || pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
        flock(fd_, LOCK_UN);
        return WAIT_FAILED;
    }
    owned_ = true;
    return abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
}

void NamedMutex::Release() {
    if (!owned_) return;
    if (ftruncate(fd_, 0) != 0) {
        // The id stays: the next owner sees an abandoned token, which still gives ownership.
    }
    flock(fd_, LOCK_UN);
    owned_ = false;
}

}  // namespace winapi
