/*
 * Keeps one locked POSIX descriptor on a table file for positioned reads and writes. In deferred
 * mode WriteAt gathers bytes in memory: a run at runOffset_ and a 32-byte header image with a mask
 * of touched bytes. FlushPending writes them out before any read, Size, Sync or Close. A full run
 * that the next write carries on goes to a worker thread through WriteRunBehind. Replace closes,
 * swaps the file atomically and reopens with the same lock.
 */
#include "platform/dbf/TableFile.h"

#include "platform/sysutils/FileIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dbf/DbfErrors.h"
#include "platform/sysutils/SysErrorMessage.h"
#include "platform/sysutils/Worker.h"

namespace dbf {

namespace {

constexpr uint64_t kMaxFileSize = 1ull << 30;

// "Soubor <path> nelze <what>: " and the system's text of err.
[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
    throw EDbfError("Soubor " + path + " nelze " + what + ": " + sysutils::SysErrorMessage(err));
}

// pwrite may write less than asked, so the loop resumes at done; EINTR retries and other errors
// throw.
void WriteAll(int fd, uint64_t offset, std::string_view bytes, const std::string& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("zapsat", path, errno);
        }
        done += static_cast<size_t>(n);
    }
}

// Starts writing back the whole pages of a piece just written, without waiting for it, so
// that the storage works while the fill goes on and the final sync waits for little. The
// pages at the piece's ends, which the next piece may write again, are left to that sync.
void StartWriteback(int fd, uint64_t offset, size_t size) {
    static const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down. With 4096-byte pages, offset 100 and size 10000
    // give 4096 and 8192, which is one page; a piece shorter than a page starts nothing.
    const uint64_t from = (offset + page - 1) / page * page;
    const uint64_t to = (offset + size) / page * page;
    if (to > from)
        ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(to - from),
                          SYNC_FILE_RANGE_WRITE);
}

// The header bytes at the positions of mask, each run of them in one write.
void WriteHead(int fd, std::string_view head, uint32_t mask, const std::string& path) {
    // Bit i of mask marks header byte i; mask 0b11100011 gives two writes, bytes 0-1 and bytes
    // 5-7.
    for (size_t i = 0; i < head.size();) {
        if ((mask & (1u << i)) == 0) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < head.size() && (mask & (1u << end)) != 0) ++end;
        WriteAll(fd, i, head.substr(i, end - i), path);
        i = end;
    }
}

// The lock is non-blocking, so a file locked elsewhere fails at once; only EINTR retries.
bool TryLock(int fd, bool exclusive) {
    while (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

TableFile::~TableFile() {
    try {
        Close();
    } catch (...) {
        // A write that fails here has no one left to report to; Sync and Close report it.
    }
}

void TableFile::Open(const std::string& path, bool exclusive) {
    Close();
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    bool readOnly = false;
    // When writing is denied, the file opens read-only and readOnly_ makes WriteAt and Replace
    // throw.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        readOnly = true;
    }
    if (fd < 0) {
        if (errno == ENOENT) throw EDbfError("Soubor " + path + " neexistuje.");
        Fail("otevřít", path, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EDbfError("Soubor " + path + " není obyčejný soubor.");
    }
    if (!TryLock(fd, exclusive)) {
        ::close(fd);
        throw EDbfError("Soubor " + path + " je právě používán.");
    }
    // Members change only after every check passes, so a failed Open leaves the object closed.
    fd_ = fd;
    readOnly_ = readOnly;
    exclusive_ = exclusive;
    path_ = path;
}

// A failing flush still closes the descriptor and drops the worker before the exception is
// rethrown.
void TableFile::Close() {
    if (fd_ < 0) return;
    try {
        FlushPending();
    } catch (...) {
        ::close(fd_);
        fd_ = -1;
        writer_.reset();
        throw;
    }
    ::close(fd_);
    fd_ = -1;
    writer_.reset();
}

void TableFile::SetDeferred(bool deferred) {
    // Pending bytes go out before direct writes resume, so an older run cannot overwrite newer
    // bytes.
    if (!deferred && fd_ >= 0) FlushPending();
    deferred_ = deferred;
}

// The worker's earlier piece is waited for first, and the callback may add header bytes before the
// mask is taken.
void TableFile::FlushPending() const {
    if (fd_ < 0) return;
    if (writer_) writer_->Wait();
    if (beforeFlush_) beforeFlush_();
    if (!run_.empty()) {
        // Dropped whether the write succeeds or not; the buffer's memory is kept for the next run.
        try {
            WriteAll(fd_, runOffset_, run_, path_);
        } catch (...) {
            run_.clear();
            throw;
        }
        if (deferred_) StartWriteback(fd_, runOffset_, run_.size());
        run_.clear();
    }
    // The mask is cleared before writing, so a failed header write drops these bytes just as a
    // failed run is dropped.
    const uint32_t mask = headMask_;
    headMask_ = 0;
    WriteHead(fd_, head_, mask, path_);
}

uint64_t TableFile::Size() const {
    FlushPending();
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail("číst", path_, errno);
    if (static_cast<uint64_t>(st.st_size) >= kMaxFileSize)
        throw EDbfError("Soubor " + path_ + " je příliš velký.");
    return static_cast<uint64_t>(st.st_size);
}

void TableFile::ReadAt(uint64_t offset, char* into, size_t size) const {
    FlushPending();
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd_, into + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("číst", path_, errno);
        }
        // Zero bytes read means the file ended before size bytes.
        if (n == 0) FailEndsEarly();
        done += static_cast<size_t>(n);
    }
}

void TableFile::FailEndsEarly() const {
    throw EFileEndsEarly(EndsEarlyMessage());
}

std::string TableFile::EndsEarlyMessage() const {
    return "Soubor " + path_ + " končí dřív než jeho záznamy.";
}

std::string TableFile::ReadAt(uint64_t offset, size_t size) const {
    std::string bytes(size, '\0');
    ReadAt(offset, bytes.data(), size);
    return bytes;
}

void TableFile::WriteAt(uint64_t offset, std::string_view bytes) {
    if (readOnly_) throw EDbfError("Soubor " + path_ + " je jen pro čtení.");
    if (deferred_) {
        // Writes that touch only the header stay in the image, unless the pending run starts
        // inside the header; there the image bytes, written after the run, could overwrite newer
        // run bytes.
        if (offset + bytes.size() <= kHeadBytes && (run_.empty() || runOffset_ >= kHeadBytes)) {
            std::memcpy(head_.data() + offset, bytes.data(), bytes.size());
            for (size_t i = 0; i < bytes.size(); ++i) headMask_ |= 1u << (offset + i);
            return;
        }
        // A long run goes to the file in pieces, so its buffer stays small and is reused.
        if (run_.size() >= kMaxRun) {
            const uint64_t end = runOffset_ + run_.size();
            // The write supersedes the full run from offset on. For a run at 1000 of 262144 bytes,
            // 100 bytes written at 263144 hand 262144 bytes behind and start a 100-byte run.
            if (offset > runOffset_ && offset <= end && offset + bytes.size() >= end) {
                WriteRunBehind(static_cast<size_t>(offset - runOffset_));
                run_.assign(bytes.data(), bytes.size());
                runOffset_ = offset;
                return;
            }
            FlushPending();
        }
        // For a run at 1000 of 50 bytes, 10 bytes written at 1050 give at = 50, and the run grows
        // to 60.
        if (!run_.empty() && offset >= runOffset_ && offset <= runOffset_ + run_.size()) {
            const size_t at = static_cast<size_t>(offset - runOffset_);
            if (at + bytes.size() > run_.size()) run_.resize(at + bytes.size());
            std::memcpy(run_.data() + at, bytes.data(), bytes.size());
            return;
        }
        // A write apart from the run flushes it first, which keeps writes in call order; a write
        // reaching into the header from below 32 goes straight to the file.
        FlushPending();
        if (offset >= kHeadBytes) {
            run_.assign(bytes.data(), bytes.size());
            runOffset_ = offset;
            return;
        }
    }
    WriteAll(fd_, offset, bytes, path_);
}

void TableFile::WriteRunBehind(size_t length) {
    // The wait frees behind_ and its header copy, which the previous task may still be writing.
    if (!writer_) writer_ = std::make_unique<sysutils::Worker>();
    writer_->Wait();
    if (beforeFlush_) beforeFlush_();
    // The swap reuses buffers instead of freeing them, and resize drops the superseded tail.
    behind_.swap(run_);
    behind_.resize(length);
    behindOffset_ = runOffset_;
    behindHead_ = head_;
    behindHeadMask_ = headMask_;
    headMask_ = 0;
    run_.clear();
    writer_->Start([this] {
        WriteAll(fd_, behindOffset_, behind_, path_);
        StartWriteback(fd_, behindOffset_, behind_.size());
        WriteHead(fd_, behindHead_, behindHeadMask_, path_);
    });
}

void TableFile::Sync() {
    FlushPending();
    if (fd_ >= 0 && !readOnly_ && ::fdatasync(fd_) != 0) Fail("zapsat", path_, errno);
}

void TableFile::Replace(std::string_view bytes) {
    if (readOnly_) throw EDbfError("Soubor " + path_ + " je jen pro čtení.");
    std::string path = path_;
    bool exclusive = exclusive_;
    // Releasing this object's own lock lets ReplaceFile's exclusive lock succeed; on failure the
    // old file is reopened.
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
    // A file that cannot be opened skips the lock check; a file locked by any other descriptor is
    // refused.
    int old = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (old >= 0 && !TryLock(old, true)) {
        ::close(old);
        throw EDbfError("Soubor " + path + " je právě používán.");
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
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("smazat", path, errno);
}

}  // namespace dbf
