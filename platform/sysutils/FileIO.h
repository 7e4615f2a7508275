// Reading a whole file, and replacing one so that a power loss leaves either the old or the new
// contents: written to a temporary file in the same directory, flushed to storage, then renamed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sysutils {

// Reads the whole file into data. Returns false when the file does not exist; any other
// failure throws sysutils::Exception naming the file: also anything that is not a regular file
// (a pipe, a device, a directory) and a file larger than maxSize, both refused before a byte
// is read.
bool ReadWholeFile(const std::string& path, std::string& data,
                   uint64_t maxSize = UINT64_MAX);

// Replaces (or creates) the file at path with data. An existing file keeps its permission
// bits; a new one gets rw-r--r--. Throws sysutils::Exception naming the file on failure, and
// then the old file is untouched.
void WriteFileAtomically(const std::string& path, std::string_view data);

// While one lives, WriteFileAtomically leaves out its flushes to storage (the replacement is
// still whole for every reader): a bulk job that writes many files aside and syncs the finished
// ones itself, with SyncFile and SyncDirectory, before they count.
class DeferredSync {
  public:
    DeferredSync();
    ~DeferredSync();
    DeferredSync(const DeferredSync&) = delete;
    DeferredSync& operator=(const DeferredSync&) = delete;
};

// Flushes the file's contents to storage. Throws sysutils::Exception naming the file.
void SyncFile(const std::string& path);
// The same for several files, whose writing back overlaps.
void SyncFiles(const std::vector<std::string>& paths);

// Flushes the directory's entries (creations, renames, removals) to storage. Throws
// sysutils::Exception naming the directory.
void SyncDirectory(const std::string& directory);

}  // namespace sysutils
