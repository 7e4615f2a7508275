// The open table file: POSIX descriptor with a lock (shared, or exclusive for exclusive use),
// positioned writes that go to the file at once, and an atomic replacement of the whole file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dbf/DbfErrors.h"
#include "platform/sysutils/Worker.h"

namespace dbf {

// The file ends before the bytes a read asked for: someone cut it, or wrote it anew, under the
// open table.
class EFileEndsEarly : public EDbfError {
  public:
    using EDbfError::EDbfError;
};

class TableFile {
  public:
    TableFile() = default;
    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    // Opens for reading and writing (read-only when the file may not be written) and locks it.
    // Throws EDbfError when the file is missing, cannot be opened or is in use.
    void Open(const std::string& path, bool exclusive);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    bool ReadOnly() const { return readOnly_; }
    const std::string& Path() const { return path_; }
    int Descriptor() const { return fd_; }

    // The size; EDbfError for a file of 1 GB or more.
    uint64_t Size() const;
    // Exactly size bytes from offset; EDbfError when the file ends before them.
    void ReadAt(uint64_t offset, char* into, size_t size) const;
    std::string ReadAt(uint64_t offset, size_t size) const;
    [[noreturn]] void FailEndsEarly() const;  // EFileEndsEarly with EndsEarlyMessage
    std::string EndsEarlyMessage() const;
    void WriteAt(uint64_t offset, std::string_view bytes);
    // Flushes what is pending, then fdatasync.
    void Sync();
    // While deferred, consecutive writes (appended records, the header's first bytes) gather in
    // memory and reach the file in writes of 256 KiB and at Sync, Close, a read, Size or the end
    // of the mode; for bulk fills whose durability comes from one sync at their end. A piece
    // that the next bytes follow is written on a thread of its own while they are gathered
    // (a failed write shows at the next flush); each piece's writeback to the storage starts
    // when it is written, so that sync waits for less.
    void SetDeferred(bool deferred);
    // Runs first whenever the pending writes go to the file (it may add header bytes to them):
    // for what the owner gathers itself until then.
    void SetBeforeFlush(std::function<void()> beforeFlush) {
        beforeFlush_ = std::move(beforeFlush);
    }

    // Writes bytes to a new file and renames it over path (so a crash leaves either the old or
    // the new file); an existing file must not be open in another TableFile. When this object is
    // open on path, it is reopened on the new file with the same lock.
    void Replace(std::string_view bytes);
    static void ReplaceFile(const std::string& path, std::string_view bytes);

  private:
    void FlushPending() const;
    // Hands the first length bytes of the pending run, with the pending header bytes, to the
    // file's writer thread; the pending run is then empty.
    void WriteRunBehind(size_t length);

    int fd_ = -1;
    bool deferred_ = false;
    // The pending run of bytes at runOffset_, and pending header bytes (mask of positions).
    mutable std::string run_;
    mutable uint64_t runOffset_ = 0;
    mutable std::string head_ = std::string(kHeadBytes, '\0');
    mutable uint32_t headMask_ = 0;
    std::function<void()> beforeFlush_;
    mutable std::unique_ptr<sysutils::Worker> writer_;
    // The piece the writer has: its bytes, their offset, and the header bytes after them.
    std::string behind_;
    uint64_t behindOffset_ = 0;
    std::string behindHead_;
    uint32_t behindHeadMask_ = 0;
    static constexpr size_t kHeadBytes = 32;
    static constexpr size_t kMaxRun = 256 * 1024;
    bool readOnly_ = false;
    bool exclusive_ = false;
    std::string path_;
};

bool FileExists(const std::string& path);
void RemoveFile(const std::string& path);  // no error when missing

}  // namespace dbf
