#include "platform/dbf/TableFile.h"

#include "platform/sysutils/FileIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dbf/DbfErrors.h"

namespace dbf {

namespace {

constexpr uint64_t kMaxFileSize = 1ull << 30;

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
    throw EDbfError(what + " " + path + ": " + std::strerror(err));
}

void WriteAll(int fd, uint64_t offset, std::string_view bytes, const std::string& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write", path, errno);
        }
        done += static_cast<size_t>(n);
    }
}

bool TryLock(int fd, bool exclusive) {
    while (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

TableFile::~TableFile() {
    Close();
}

void TableFile::Open(const std::string& path, bool exclusive) {
    Close();
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    bool readOnly = false;
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        readOnly = true;
    }
    if (fd < 0) {
        if (errno == ENOENT) throw EDbfError("File " + path + " does not exist");
        Fail("Cannot open", path, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EDbfError("File " + path + " is not a regular file");
    }
    if (!TryLock(fd, exclusive)) {
        ::close(fd);
        throw EDbfError("File " + path + " is in use");
    }
    fd_ = fd;
    readOnly_ = readOnly;
    exclusive_ = exclusive;
    path_ = path;
}

void TableFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

uint64_t TableFile::Size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail("Cannot read", path_, errno);
    if (static_cast<uint64_t>(st.st_size) >= kMaxFileSize)
        throw EDbfError("File " + path_ + " is too large");
    return static_cast<uint64_t>(st.st_size);
}

void TableFile::ReadAt(uint64_t offset, char* into, size_t size) const {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd_, into + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read", path_, errno);
        }
        if (n == 0) throw EDbfError("File " + path_ + " ends before its records");
        done += static_cast<size_t>(n);
    }
}

std::string TableFile::ReadAt(uint64_t offset, size_t size) const {
    std::string bytes(size, '\0');
    ReadAt(offset, bytes.data(), size);
    return bytes;
}

void TableFile::WriteAt(uint64_t offset, std::string_view bytes) {
    if (readOnly_) throw EDbfError("File " + path_ + " is read-only");
    WriteAll(fd_, offset, bytes, path_);
}

void TableFile::Sync() {
    if (fd_ >= 0 && !readOnly_ && ::fdatasync(fd_) != 0) Fail("Cannot write", path_, errno);
}

void TableFile::Replace(std::string_view bytes) {
    if (readOnly_) throw EDbfError("File " + path_ + " is read-only");
    std::string path = path_;
    bool exclusive = exclusive_;
    Close();
    try {
        ReplaceFile(path, bytes);
    } catch (...) {
        Open(path, exclusive);
        throw;
    }
    Open(path, exclusive);
}

void TableFile::ReplaceFile(const std::string& path, std::string_view bytes) {
    int old = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (old >= 0 && !TryLock(old, true)) {
        ::close(old);
        throw EDbfError("File " + path + " is in use");
    }
    try {
        sysutils::WriteFileAtomically(path, bytes);
    } catch (const sysutils::Exception& e) {
        if (old >= 0) ::close(old);
        throw EDbfError(e.Message());
    }
    if (old >= 0) ::close(old);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

void RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("Cannot delete", path, errno);
}

}  // namespace dbf
