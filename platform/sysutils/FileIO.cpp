/*
 * Reads whole files and replaces files in a crash-safe way using POSIX calls. WriteFileAtomically
 * writes into a mkstemp file beside the target, flushes it, renames it over the target and flushes
 * the directory. While a DeferredSync is alive, counted in deferredSyncs, both flushes are
 * skipped, and the caller syncs afterwards with SyncFile, SyncFiles or SyncDirectory. Failures
 * become a sysutils::Exception carrying the path and the system message.
 */
#include "platform/sysutils/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sysutils/SysErrorMessage.h"
#include "platform/sysutils/SysUtils.h"

namespace sysutils {

namespace {

// It is a count rather than a flag so that nested scopes work: flushing resumes only when the last
// scope ends.
int deferredSyncs = 0;  // DeferredSync scopes alive

// "a.txt" gives ".", "/a" gives "/", and "/x/y" gives "/x".
std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

[[noreturn]] void Fail(const std::string& path, int error) {
    throw sysutils::Exception("Soubor " + path +
                              " nelze zapsat: " + sysutils::SysErrorMessage(error));
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // write may take only part of the data or be interrupted by a signal, so the loop resumes
        // after whatever was written.
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& data, uint64_t maxSize) {
    // data is cleared first, so a false return leaves it empty.
    data.clear();
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return false;
        throw sysutils::Exception("Soubor " + path +
                                  " nelze číst: " + sysutils::SysErrorMessage(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw sysutils::Exception("Soubor " + path + " není obyčejný soubor.");
    }
    auto tooLarge = [&](uint64_t size) {
        ::close(fd);
        throw sysutils::Exception("Soubor " + path + " je příliš velký (" + std::to_string(size) +
                                  " bajtů).");
    };
    // The size is checked against fstat before reading, and again in the loop because the file can
    // grow while it is being read.
    if (static_cast<uint64_t>(info.st_size) > maxSize)
        tooLarge(static_cast<uint64_t>(info.st_size));
    data.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        // The test runs before each read, so data can pass maxSize by up to one buffer before the
        // throw.
        if (data.size() > maxSize) tooLarge(data.size());
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            throw sysutils::Exception("Soubor " + path +
                                      " nelze číst: " + sysutils::SysErrorMessage(error));
        }
        data.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return true;
}

void WriteFileAtomically(const std::string& path, std::string_view data) {
    mode_t mode = 0644;
    struct stat existing {};
    // Only the permission bits are carried over; no other attribute of the old file is copied.
    if (::stat(path.c_str(), &existing) == 0) mode = existing.st_mode & 07777;

    // The temporary sits beside the target, so the rename stays within one file system and
    // replaces the old name in one step.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) Fail(path, errno);

    int error = 0;
    const bool flush = deferredSyncs == 0;
    // mkstemp creates the file with mode 0600, hence the fchmod. The errno of the first failing
    // step is the one kept.
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, data) || (flush && ::fsync(fd) != 0))
        error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    // On any failure the temporary is removed and the target is never renamed over.
    if (error != 0) {
        ::unlink(temporary.c_str());
        Fail(path, error);
    }

    // The rename itself must reach the storage too.
    if (!flush) return;
    // A failure to flush the directory is ignored because the new contents are already in place.
    const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

namespace {

void Sync(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        Fail(path, error);
    }
    ::close(fd);
}

}  // namespace

DeferredSync::DeferredSync() { ++deferredSyncs; }

DeferredSync::~DeferredSync() { --deferredSyncs; }

void SyncFile(const std::string& path) { Sync(path, 0); }

void SyncFiles(const std::vector<std::string>& paths) {
    // Writing back every file first lets the storage work on all of them at once; each fsync
    // then waits only for what is still outstanding.
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;  // the fsync below reports it
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close(fd);
    }
    // SyncFile throws on the first failure, and the paths after it are not flushed.
    for (const std::string& path : paths) SyncFile(path);
}

void SyncDirectory(const std::string& directory) { Sync(directory, O_DIRECTORY); }

}  // namespace sysutils
